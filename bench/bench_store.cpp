// An archive of 100,000 games with a store beside it of 2,000,000 value entries (20 a game, and a
// purchase each), written by the store's own code as 20 imports would write it:
//   the record editor opening the archive until its first record is on screen, with the store
//   beside it and without (the same archive file, linked into a folder with no store);
//   the statistics with the store counted (the value over time, paid against value, the years of
//   acquisition) against one plain read of the archive and one of the store's file.
#include "editor/RecordEditor.h"
#include "platform/testing/ScriptedPlatform.h"
#include "statistics/CollectionStatistics.h"
#include "statistics/StatisticsReading.h"
#include "statistics/StoreStatistics.h"
#include "storage/ArchiveStore.h"
#include "storage/FieldText.h"
#include "storage/GameArchive.h"
#include "storage/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "bench/SequentialRead.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

using namespace brivanto;
using namespace brivanto::statistics;

namespace {

constexpr int RecordTotal = 100000;
constexpr int ValuesAGame = 20;
const QString ArchiveName = QStringLiteral("Grande");
const QDate Today(2026, 12, 13);

QTemporaryDir& folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/brivanto-bench-store-XXXXXX"));
    return dir;
}

QString archivePath()
{
    return folder().filePath(ArchiveName + QStringLiteral(".gdt"));
}

// The same archive file in a folder of its own, with no store beside it.
QString archiveWithoutStore()
{
    return folder().filePath(QStringLiteral("Senza/") + ArchiveName + QStringLiteral(".gdt"));
}

GameRecord generatedGame(int n, QRandomGenerator& random)
{
    GameRecord record{};
    const auto set = [&record](GameField field, const QString& text) {
        textToField(text, fieldAt(record, Fields[field]), Fields[field].capacity);
    };
    set(GameField::name, QStringLiteral("Gioco numero %1").arg(n));
    set(GameField::idCode, QStringLiteral("BG-%1").arg(n, 6, 10, QChar(u'0')));
    set(GameField::genre, QStringLiteral("Strategico"));
    set(GameField::publisher, QStringLiteral("Editore %1").arg(random.bounded(40)));
    set(GameField::year, QString::number(random.bounded(1980, 2026)));
    set(GameField::marketValue,
        QStringLiteral("%1,%2").arg(random.bounded(1, 3000)).arg(random.bounded(100), 2, 10, QChar(u'0')));
    set(GameField::description, QStringLiteral("Un gioco per tutta la famiglia, con plancia e carte."));
    writeForSale(record, random.bounded(10) == 0);
    return record;
}

// The archive and its store, made once: each game acquired on a day of the last ten years, then
// valued every 40 days from then on (the entries past today too, as a clock set ahead leaves
// them). The store is written by the store's own code, one import of every game a round.
void makeArchiveAndStore()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    QRandomGenerator random(2035);
    std::vector<GameRecord> records;
    records.reserve(RecordTotal);
    QFile out(archivePath());
    out.open(QIODevice::WriteOnly);
    for (int n = 0; n < RecordTotal; ++n) {
        records.push_back(generatedGame(n, random));
        out.write(reinterpret_cast<const char*>(&records.back()), sizeof(GameRecord));
    }
    out.close();
    QDir(folder().path()).mkpath(QStringLiteral("Senza"));
    if (::link(QFile::encodeName(archivePath()).constData(), QFile::encodeName(archiveWithoutStore()).constData()) != 0)
        qFatal("the archive could not be linked");

    std::vector<QDate> acquired(RecordTotal);
    for (QDate& day : acquired)
        day = Today.addDays(-qint64(random.bounded(3650)));
    ArchiveStore store(ArchiveStore::pathFor(archivePath()), ArchiveStore::Use::Create);
    for (int round = 0; round < ValuesAGame; ++round) {
        QList<ArchiveStore::Imported> games;
        games.reserve(RecordTotal);
        for (int n = 0; n < RecordTotal; ++n) {
            ArchiveStore::Imported game;
            game.position = n + 1;
            game.anchor = GameAnchor::of(records[std::size_t(n)]);
            if (round == 0)
                game.purchase = {std::int64_t(random.bounded(500, 20000)), acquired[std::size_t(n)],
                                 QStringLiteral("Negozio %1").arg(random.bounded(30))};
            game.value = ValueEntry{acquired[std::size_t(n)].addDays(40 * round),
                                    std::int64_t(random.bounded(500, 300000))};
            games.append(std::move(game));
        }
        store.recordImport(games);
    }
}

std::int64_t fileSize(const QString& path)
{
    return QFileInfo(path).size();
}

// The editor on screen; each opening of the archive runs until its first record is shown, with
// whatever the editor does at opening and for a record it shows.
void openInEditor(benchmark::State& state, const QString& archive)
{
    platform::testing::ScriptedPlatform platform;
    RecordEditor editor;
    editor.resize(1366, 768);
    editor.show();
    QCoreApplication::processEvents();
    auto* title = editor.findChild<QLineEdit*>(QStringLiteral("txtTitolo"));
    for (auto _ : state) {
        // As the open-archive screen hands the archive over: the editor shown afresh, then its
        // first record.
        editor.hide();
        editor.setArchive(archive, ArchiveName);
        editor.show();
        editor.showFirstRecord();
        QCoreApplication::processEvents();
        if (title->text() != QStringLiteral("Gioco numero 0"))
            state.SkipWithError("the first record is not on screen");
    }
    if (!platform.messages.shown().isEmpty())
        state.SkipWithError("the editor showed a message");
}

void EditorOpensWithStore(benchmark::State& state)
{
    openInEditor(state, archivePath());
}

void EditorOpensWithoutStore(benchmark::State& state)
{
    openInEditor(state, archiveWithoutStore());
}

// What the editor asks of the store as an archive opens: the games lent (the overdue ones are
// said once) and the extras of the first record.
void StoreReadsAtOpening(benchmark::State& state)
{
    const GameArchive archive(archivePath());
    GameRecord first{};
    {
        ArchiveFile file;
        GameArchive::openForReading(file, archivePath());
        file.read(first);
    }
    for (auto _ : state) {
        const QList<LentGame> lent = archive.gamesLent();
        const GameExtras extras = archive.extras(1, first);
        if (extras.values.size() != ValuesAGame)
            state.SkipWithError("wrong extras");
        benchmark::DoNotOptimize(lent.size());
    }
}

// The yardstick of the value over time: the archive and the store's file, each read once.
void PlainReadArchiveAndStore(benchmark::State& state)
{
    const QByteArray archive = QFile::encodeName(archivePath());
    const QByteArray store = QFile::encodeName(ArchiveStore::pathFor(archivePath()));
    const std::int64_t storeBytes = fileSize(ArchiveStore::pathFor(archivePath()));
    for (auto _ : state) {
        if (readWholeFile(archive) != std::int64_t(RecordTotal) * std::int64_t(RecordSize) ||
            readWholeFile(store) != storeBytes)
            state.SkipWithError("short read");
    }
}

// Every figure and chart with the store counted: the value over time among them.
void ValueOverTime(benchmark::State& state)
{
    for (auto _ : state) {
        const auto statistics = readStatistics(archivePath(), folder().filePath(QStringLiteral("Foto_Gioco")),
                                               ArchiveName, {}, Today.year(), Today);
        if (!statistics || !statistics->store() || statistics->store()->outOfTime() != 0 ||
            statistics->groups(ChartId::ValueOverTime).size() < 100)
            state.SkipWithError("wrong value over time");
    }
    state.counters["store_mb"] = double(fileSize(ArchiveStore::pathFor(archivePath()))) / 1e6;
}

// The same statistics without the store, for what counting the store adds.
void StatisticsWithoutStore(benchmark::State& state)
{
    for (auto _ : state) {
        const auto statistics = readStatistics(archivePath(), folder().filePath(QStringLiteral("Foto_Gioco")),
                                               ArchiveName, {}, Today.year());
        if (!statistics)
            state.SkipWithError("no statistics");
    }
}

// Reading the store alone, as the statistics read it.
void StoreReadOnly(benchmark::State& state)
{
    for (auto _ : state) {
        const QList<StoredGame> games = GameArchive(archivePath()).storedGames();
        if (games.size() != RecordTotal)
            state.SkipWithError("wrong store");
    }
}

} // namespace

BENCHMARK(EditorOpensWithStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EditorOpensWithoutStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StoreReadsAtOpening)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainReadArchiveAndStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ValueOverTime)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StatisticsWithoutStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StoreReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setProgramFolderForTesting(folder().path());
    makeArchiveAndStore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setProgramFolderForTesting({});
    return 0;
}
