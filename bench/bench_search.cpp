// Search and list timings on a generated archive of 100,000 games with realistic values, each
// against a baseline measured in the same run: one plain sequential read of the archive file,
// or, for "Trova", a plain case-folded substring scan of the same lines.
#include "collection/RecordOnScreen.h"
#include "search/ArchiveScan.h"
#include "search/ForSaleList.h"
#include "search/ListFind.h"
#include "search/ListLine.h"
#include "search/ListLineModel.h"
#include "search/SearchScreen.h"
#include "storage/ArchiveFile.h"
#include "storage/FieldText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "bench/SequentialRead.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fcntl.h>
#include <unistd.h>

using namespace brivanto;

namespace {

constexpr int RecordTotal = 100000;

// One record in a hundred has this word in its title.
const QString RareWord = QStringLiteral("Leggendario");

// Titles take two of these twenty words and the descriptions take two more. None of them contains
// RareWord, so only the marked titles match it.
const QStringList Words = {
    QStringLiteral("Regno"),     QStringLiteral("Draghi"),   QStringLiteral("Città"),
    QStringLiteral("Isola"),     QStringLiteral("Mercanti"), QStringLiteral("Castello"),
    QStringLiteral("Pirati"),    QStringLiteral("Foresta"),  QStringLiteral("Torre"),
    QStringLiteral("Impero"),    QStringLiteral("Viaggio"),  QStringLiteral("Tesoro"),
    QStringLiteral("Stelle"),    QStringLiteral("Oceano"),   QStringLiteral("Ferrovie"),
    QStringLiteral("Vulcano"),   QStringLiteral("Corona"),   QStringLiteral("Labirinto"),
    QStringLiteral("Cavalieri"), QStringLiteral("Spezie"),
};
const QStringList Genres = {QStringLiteral("Strategico"), QStringLiteral("Cooperativo"),
                            QStringLiteral("Party game"), QStringLiteral("Gestionale"),
                            QStringLiteral("Astratto"),   QStringLiteral("Deduzione")};
const QStringList Publishers = {QStringLiteral("Dal Negro"),        QStringLiteral("Editrice Giochi"),
                                QStringLiteral("Clementoni"),       QStringLiteral("Giochi Uniti"),
                                QStringLiteral("Cranio Creations"), QStringLiteral("dV Giochi")};

// Writes text into the field at this position of Fields, bounded by that field's capacity.
void setField(GameRecord& record, int index, const QString& text)
{
    textToField(text, fieldAt(record, Fields[static_cast<std::size_t>(index)]),
                Fields[static_cast<std::size_t>(index)].capacity);
}

// Builds one record from the shared generator, so the whole archive depends only on the seed.
// Fields 9, 11 to 13 and 16 to 19 keep the zeroes of the empty record.
GameRecord generatedGame(int n, QRandomGenerator& random)
{
    GameRecord record{};
    const auto pick = [&](const QStringList& from) {
        return from[static_cast<int>(random.bounded(from.size()))];
    };
    // bounded(1, 9) gives 1 to 8 because the upper bound is exclusive, so a title looks like
    // "Regno dei Torre 3".
    QString title = pick(Words) + QStringLiteral(" dei ") + pick(Words) + QStringLiteral(" ") +
                    QString::number(random.bounded(1, 9));
    // n = 37, 137, …, 99937 gives exactly 1,000 of the 100,000 titles, which is the count that
    // OneFilterSearch expects.
    if (n % 100 == 37)
        title = RareWord + QStringLiteral(" ") + title;
    setField(record, 0, title);
    // The code is padded to six digits, so record 42 gets "BG-000042" and every code is nine
    // characters long.
    setField(record, 1, QStringLiteral("BG-%1").arg(n, 6, 10, QChar(u'0')));
    setField(record, 2, pick(Genres));
    setField(record, 3, pick(Publishers));
    setField(record, 4,
             QStringLiteral("Un gioco di %1 e %2 per tutta la famiglia, con plancia e carte.")
                 .arg(pick(Words), pick(Words)));
    setField(record, 5, QString::number(random.bounded(1950, 2025)));
    // Gives a price such as "123,07": a whole part from 1 to 299 and two padded decimals from 00
    // to 99.
    setField(
        record, 6,
        QStringLiteral("%1,%2").arg(random.bounded(1, 300)).arg(random.bounded(100), 2, 10, QChar(u'0')));
    setField(record, 7, QStringLiteral("Italiano"));
    setField(record, 8, QStringLiteral("Autore %1").arg(random.bounded(1, 500)));
    setField(record, 10, QStringLiteral("Italia"));
    setField(record, 14, QStringLiteral("Plancia, 120 carte, 40 segnalini, regolamento"));
    setField(record, 15, QStringLiteral("2-5"));
    setField(record, 20, QStringLiteral("Acquistato a una fiera, ottimo stato"));
    // About one record in ten is marked for sale.
    writeForSale(record, random.bounded(10) == 0);
    return record;
}

// How many games of the archive are marked for sale (the others are marked "No").
int markedForSale = 0;

// Both the folder and the path are static, so the archive is written once and the folder lives
// until the program exits. The fixed seed 2024 gives the same archive on every run. markedForSale
// is counted only during this first call, so that call must come before ForSaleListOnScreen.
const QString& archivePath()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/brivanto-bench-XXXXXX"));
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("Grande.gdt"));
        QRandomGenerator random(2024);
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        for (int n = 0; n < RecordTotal; ++n) {
            const GameRecord record = generatedGame(n, random);
            out.write(reinterpret_cast<const char*>(&record), sizeof record);
            if (readForSale(record) == true)
                ++markedForSale;
        }
        return file;
    }();
    return path;
}

const ListLines& allLines()
{
    // An accept-all filter gives one line for every record, in archive order.
    static const ListLines lines = scanArchive(archivePath(), [](const GameRecord&) { return true; }).lines;
    return lines;
}

// The same lines as texts, for the plain scan that "Trova" is measured against.
const QStringList& allTexts()
{
    // Built once, so PlainFoldedScan scans plain strings that hold the same text as the lines
    // ListFind searches.
    static const QStringList texts = [] {
        QStringList decoded;
        for (qsizetype row = 0; row < allLines().size(); ++row)
            decoded.append(allLines().at(row));
        return decoded;
    }();
    return texts;
}

// Stands in for the record editor. It gives the screens the archive's file and name, and every
// other query returns empty, false or true with no effect.
class NoEditor final : public RecordOnScreen
{
public:
    QWidget* owner() override { return nullptr; }
    QString archiveFile() const override { return archivePath(); }
    QString archiveName() const override { return QStringLiteral("Grande"); }
    QString position() const override { return {}; }
    QStringList fieldTexts() const override { return {}; }
    bool forSale() const override { return false; }
    AttachmentLabels attachments() const override { return {}; }
    void setAttachments(const AttachmentLabels&) override {}
    void showRecord(const GameRecord&, int) override {}
    bool offerToSaveChanges() override { return true; }
    QImage photo(PhotoSlotId) const override { return {}; }
    void putPhoto(PhotoSlotId, const QImage&) override {}
    void putLoadedPhoto(PhotoSlotId, const Photo&) override {}
    bool hasPhoto(PhotoSlotId) const override { return false; }
    void setFieldText(GameField, const QString&) override {}
};

void PlainSequentialRead(benchmark::State& state)
{
    plainSequentialRead(state, archivePath(), std::int64_t(RecordTotal) * std::int64_t(RecordSize));
}

// "Cerca" on the real screen, from the press to the list painted.
void searchOnScreen(benchmark::State& state, const QString& titleFilter, qsizetype expected)
{
    // Only the press of Cerca and the repaint are timed. Building and showing the screen, typing
    // the filter, checking the count and destroying the screen are all paused.
    NoEditor editor;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<SearchScreen>(editor, nullptr);
        screen->show();
        screen->findChild<QLineEdit*>(QStringLiteral("txtTitolo"))->setText(titleFilter);
        // Lets the show and the text change be handled before timing resumes, so their events are
        // not counted in the search.
        QApplication::processEvents();
        state.ResumeTiming();
        screen->findChild<QPushButton*>(QStringLiteral("btnCerca"))->click();
        // repaint paints at once instead of scheduling a paint, which keeps the painting inside
        // the timed part.
        screen->repaint();
        state.PauseTiming();
        if (screen->listedLines().size() != expected)
            state.SkipWithError("wrong number of lines");
        screen.reset();
        state.ResumeTiming();
    }
}

void OneFilterSearch(benchmark::State& state)
{
    // The filter is lowered while the titles begin with a capital, and the run still expects all
    // 1,000 marked titles or it is skipped.
    searchOnScreen(state, RareWord.toLower(), RecordTotal / 100);
}

void NoFilterSearch(benchmark::State& state)
{
    // An empty filter must list every record, 100,000 lines.
    searchOnScreen(state, QString(), RecordTotal);
}

// The for-sale list on the real screen, from its showing (which builds the list) to the list painted.
void ForSaleListOnScreen(benchmark::State& state)
{
    NoEditor editor;
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<ForSaleList>(editor, nullptr);
        // Timing starts before show because showing is what builds the list.
        state.ResumeTiming();
        screen->show();
        screen->repaint();
        state.PauseTiming();
        if (screen->listedLines().size() != markedForSale)
            state.SkipWithError("wrong number of lines");
        screen.reset();
        state.ResumeTiming();
    }
}

void DoubleClickRescan(benchmark::State& state)
{
    // Takes the line of record 50,000, halfway through the archive. Each iteration rescans the
    // archive for the records that answer this line.
    const QString line = allLines().at(RecordTotal / 2);
    for (auto _ : state) {
        const AnsweringRecords answering = findAnsweringRecords(archivePath(), line);
        if (!answering.last)
            state.SkipWithError("no record answers");
    }
}

// A key that only the last line of the list holds.
QString lastLineKey()
{
    // The nine characters from column 36 are the code of record 99,999, "BG-099999". Codes are
    // zero-padded and distinct, so no earlier line holds this key.
    return allTexts().back().mid(36, 9).toUpper(); // its code, typed in capitals
}

void TrovaLastLine(benchmark::State& state)
{
    const ListLines& lines = allLines();
    const QString key = lastLineKey();
    for (auto _ : state) {
        // A fresh finder each time, starting from -1, searches from the first line and must land
        // on the last one, index 99,999.
        ListFind find;
        if (find.next(lines, -1, key) != lines.size() - 1)
            state.SkipWithError("not found on the last line");
    }
}

void PlainFoldedScan(benchmark::State& state)
{
    const QStringList& lines = allTexts();
    const QString key = lastLineKey();
    for (auto _ : state) {
        qsizetype found = -1;
        // Stops at the first match. With this key that is the last line, so every line is
        // compared.
        for (qsizetype i = 0; i < lines.size() && found < 0; ++i) {
            if (lines[i].contains(key, Qt::CaseInsensitive))
                found = i;
        }
        if (found != lines.size() - 1)
            state.SkipWithError("not found on the last line");
    }
}

// The heap that a list of every line of the archive holds, in its model: the blocks of the heap
// proper and the large ones that the allocator maps apart.
std::size_t heapInUse()
{
    // mallinfo2 is glibc's. uordblks counts the bytes in use in the main heap and hblkhd the bytes
    // in blocks mapped separately.
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

void ListMemory(benchmark::State& state)
{
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        {
            // The scan's temporary result is freed at the end of this statement, so the difference
            // measures what the model keeps. The model itself is destroyed at the closing brace,
            // before the next iteration.
            ListLineModel model;
            model.setLines(scanArchive(archivePath(), [](const GameRecord&) { return true; }).lines);
            malloc_trim(0);
            state.counters["list_bytes"] = static_cast<double>(heapInUse() - before);
            state.counters["lines"] = static_cast<double>(model.rowCount());
        }
    }
}

} // namespace

BENCHMARK(PlainSequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OneFilterSearch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NoFilterSearch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DoubleClickRescan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ForSaleListOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TrovaLastLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainFoldedScan)->Unit(benchmark::kMillisecond)->UseRealTime();
// A single iteration, because the counter is a heap difference and not a time.
BENCHMARK(ListMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    // Set before QApplication is made, so the screens can be shown and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Builds the archive, its lines and their texts before any benchmark runs, so the first one
    // timed does not pay for them and markedForSale is already counted.
    archivePath();
    allTexts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
