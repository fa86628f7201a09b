#include "storage/ArchiveImport.h"
#include "storage/ArchiveLockFile.h"
#include "storage/FieldText.h"
#include "storage/GameArchive.h"

#include "DeletionFixture.h"
#include "PowerCut.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace brivanto;
using namespace deletion_fixture;
using namespace power_cut;

// Every change to an archive, stopped by a power cut after any of its file calls, on a disk that
// keeps only what was synced (and, of the rest, nothing, any one change alone, or everything):
// once the next opening has recovered, the archive holds its records and photos as before the
// change or as after it, never a mix; no photo is on another game; a deleted game's photos are in
// the trash, or still in place, never lost. And once the change has returned, a power cut that
// keeps nothing unsynced still leaves it done.
namespace {

const QString ArchiveName = QStringLiteral("Giochi");

// What the store shows on one record: its borrower, the price paid and how many values.
QString rowsText(const QString& borrower, std::optional<std::int64_t> price = {}, qsizetype values = 0)
{
    return borrower + QLatin1Char('|') + (price ? QString::number(*price) : QString()) + QLatin1Char('|') +
           QString::number(values);
}

// An archive's records, the photo files of its photo folder, and the store's rows on each record.
struct Collection
{
    QStringList titles;
    QMap<QString, QByteArray> photos;
    QStringList rows;

    bool operator==(const Collection&) const = default;
};

QString describe(const Collection& c)
{
    QStringList photos;
    for (auto it = c.photos.cbegin(); it != c.photos.cend(); ++it)
        photos << it.key() + QLatin1Char('=') + QString::fromUtf8(it.value());
    return c.titles.join(QLatin1Char(',')) + QStringLiteral(" | ") + photos.join(QLatin1Char(',')) +
           QStringLiteral(" | ") + c.rows.join(QLatin1Char(','));
}

// A change as a test row names it: "salva 2", "aggiungi", "elimina 2", "importa", "presta 3".
// With the store, the games named in `lent` are out before the change; a save then also gives the
// game a market value, an import gives each imported game a price paid.
struct Scenario
{
    QString change;
    QStringList titles;
    QStringList slots; // the photos of each record: "AB", "A", ""...
    QStringList lent;

    QString verb() const { return change.section(QLatin1Char(' '), 0, 0); }
    int position() const { return change.section(QLatin1Char(' '), 1, 1).toInt(); }
    bool withStore() const { return !lent.isEmpty() || verb() == QLatin1String("presta"); }

    Collection before() const
    {
        QStringList rows;
        for (const QString& title : titles)
            rows << rowsText(lent.contains(title) ? QStringLiteral("a ") + title : QString());
        return {titles, expectedPhotos(ArchiveName, titles, slots), rows};
    }
    Collection after() const
    {
        QStringList t = titles, s = slots, rows = before().rows;
        if (verb() == QLatin1String("salva")) {
            t[position() - 1] += QStringLiteral(" bis");
            s[position() - 1] = QStringLiteral("AB");
            if (withStore())
                rows[position() - 1] = rowsText(QStringLiteral("a ") + titles[position() - 1], {}, 1);
        } else if (verb() == QLatin1String("aggiungi")) {
            t << QStringLiteral("Nuovo");
            s << QStringLiteral("AB");
            rows << rowsText({});
        } else if (verb() == QLatin1String("elimina")) {
            t.removeAt(position() - 1);
            s.removeAt(position() - 1);
            rows.removeAt(position() - 1);
        } else if (verb() == QLatin1String("presta")) {
            rows[position() - 1] = rowsText(QStringLiteral("a ") + titles[position() - 1]);
        } else {
            for (int i = 1; i <= 3; ++i) {
                t << QStringLiteral("Importato %1").arg(i);
                s << QString();
                rows << (withStore() ? rowsText({}, 100 * i) : rowsText({}));
            }
        }
        return {t, expectedPhotos(ArchiveName, t, s), rows};
    }
    // The photos that must be somewhere after the change: a deleted game's.
    QList<QByteArray> keptPhotos() const
    {
        QList<QByteArray> kept;
        if (verb() == QLatin1String("elimina"))
            for (QChar slot : slots[position() - 1])
                kept << photoOf(titles[position() - 1], char(slot.unicode()));
        return kept;
    }
};

GameRecord recordOf(const QString& title, const QString& value = {})
{
    GameRecord record;
    std::memcpy(&record, recordBytes(title).constData(), RecordSize);
    textToField(value, record.marketValue);
    return record;
}

Loan loanTo(const QString& title)
{
    Loan loan;
    loan.borrower = QStringLiteral("a ") + title;
    loan.lentOn = QDate(2026, 12, 1);
    return loan;
}

class StepsToRecorder : public ChangeSteps
{
public:
    explicit StepsToRecorder(Recorder& recorder) : recorder_(recorder) {}
    void reached(std::string_view step) override { recorder_.setStep(QString::fromUtf8(step.data(), step.size())); }

private:
    Recorder& recorder_;
};

// The folder under test holds the program folder and, apart from it, the user's data folder.
QString programIn(const QString& root)
{
    return root + QStringLiteral("/programma");
}

QString archiveIn(const QString& root)
{
    return programIn(root) + QLatin1Char('/') + ArchiveName + QStringLiteral(".gdt");
}

QString photosIn(const QString& root)
{
    return programIn(root) + QLatin1Char('/') + PhotoFolderName;
}

// The deleted photos go to a trash inside the folder under test, so that the recorder sees them.
void useTrashIn(const QString& root)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/dati")));
}

void makeChange(const Scenario& scenario, const GameArchive& archive)
{
    if (scenario.verb() == QLatin1String("salva") || scenario.verb() == QLatin1String("aggiungi")) {
        const int position = scenario.verb() == QLatin1String("salva") ? scenario.position() : 0;
        const QString title = position ? scenario.titles[position - 1] + QStringLiteral(" bis") : QStringLiteral("Nuovo");
        const QByteArray loaded = position ? recordBytes(scenario.titles[position - 1]) : QByteArray();
        const SaveResult saved =
            archive.saveRecord(position, loaded, recordOf(title, scenario.withStore() ? QStringLiteral("5,00") : QString()),
                               {photoOf(title, 'A'), photoOf(title, 'B')});
        QVERIFY(saved.outcome != SaveOutcome::RecordChanged && saved.photosWritten && saved.storeUpdated);
    } else if (scenario.verb() == QLatin1String("elimina")) {
        const DeletionResult result =
            archive.deleteRecord(scenario.position(), recordBytes(scenario.titles[scenario.position() - 1]));
        QCOMPARE(result.outcome, DeletionOutcome::Deleted);
        QVERIFY(result.storeRowsMoved);
    } else if (scenario.verb() == QLatin1String("presta")) {
        const QString title = scenario.titles[scenario.position() - 1];
        archive.lend(scenario.position(), recordOf(title), loanTo(title));
    } else {
        auto import = archive.beginImport();
        import->begin();
        for (int i = 1; i <= 3; ++i) {
            const GameRecord record = recordOf(QStringLiteral("Importato %1").arg(i));
            import->append(&record, 1);
            if (scenario.withStore())
                import->keepExtras({{int(scenario.titles.size()) + i, GameAnchor::of(record), Purchase{100 * i, {}, {}}, {}}});
        }
        import->commit();
        QVERIFY(import->extrasWritten());
    }
}

// What one run of a change (or of a recovery) did to the folder, as the recorder saw it.
struct Run
{
    Tree before;
    QVector<Change> changes;
    QStringList syncLabels;
};

// A folder rebuilt from a tree, recovered by the next opening, and read back.
class RecoveredFolder
{
public:
    // Writes `tree` into a fresh folder; false when it cannot be written. A lock file the power cut
    // kept names a process of the boot before, which its own tests show is cleared as gone: the
    // folder comes back without it, as the next opening after the restart would find it.
    bool write(const Tree& tree)
    {
        dir_.emplace();
        return dir_->isValid() && tree.write(QFileInfo(dir_->path()).canonicalFilePath()) &&
               (QFile::remove(lockFilePath(archiveIn(root()))) || !QFileInfo::exists(lockFilePath(archiveIn(root()))));
    }
    QString root() const { return QFileInfo(dir_->path()).canonicalFilePath(); }

    // Recovers and reads back; an empty text when every rule holds.
    QString recoverAndCheck(const Scenario& scenario)
    {
        useTrashIn(root());
        try {
            GameArchive(archiveIn(root())).finishInterruptedChange();
        } catch (const ArchiveError& error) {
            return QStringLiteral("recovery failed: ") + QString::fromUtf8(error.what());
        }
        return check(scenario);
    }

    bool holdsAfter(const Scenario& scenario) const { return read() == scenario.after(); }

    Collection read() const
    {
        Collection found;
        const QByteArray bytes = readFile(archiveIn(root()));
        for (qsizetype at = 0; at + qsizetype(RecordSize) <= bytes.size(); at += qsizetype(RecordSize)) {
            GameRecord record;
            std::memcpy(&record, bytes.constData() + at, RecordSize);
            found.titles << fieldToText(record.name);
            const GameExtras extras = GameArchive(archiveIn(root())).extras(found.titles.size(), record);
            found.rows << rowsText(extras.loanOut() ? extras.loanOut()->borrower : QString(),
                                   extras.purchase.pricePaidCents, extras.values.size());
        }
        found.photos = photoFiles(photosIn(root()));
        return found;
    }

    QString check(const Scenario& scenario) const
    {
        if (readFile(archiveIn(root())).size() % qsizetype(RecordSize) != 0)
            return QStringLiteral("archive of %1 bytes").arg(readFile(archiveIn(root())).size());
        Collection found;
        try {
            found = read();
        } catch (const StoreError& error) {
            return QStringLiteral("store unreadable: ") + QString::fromUtf8(error.what());
        }
        if (found != scenario.before() && found != scenario.after())
            return QStringLiteral("neither before nor after: ") + describe(found);
        int ignored = 0;
        const QMap<QString, QByteArray> everything = Tree::read(root(), ignored).files();
        for (const QByteArray& photo : scenario.keptPhotos())
            if (!everything.values().contains(photo))
                return QStringLiteral("lost: ") + QString::fromUtf8(photo);
        // A photo in the trash can be restored: its info file is there.
        const QString trashed = QStringLiteral("dati/Trash/files/");
        for (auto it = everything.cbegin(); it != everything.cend(); ++it)
            if (it.key().startsWith(trashed) &&
                !everything
                     .value(QStringLiteral("dati/Trash/info/") + it.key().mid(trashed.size()) + QStringLiteral(".trashinfo"))
                     .contains("\nPath="))
                return QStringLiteral("no info file for ") + it.key();
        return {};
    }

private:
    std::optional<QTemporaryDir> dir_;
};

// Makes the scenario's folder in `root` and runs `what` there under a recorder.
Run record(const QString& root, const std::function<void(const GameArchive&)>& what, int dropSync = -1,
           const QString& dropSyncsOf = {})
{
    useTrashIn(root);
    Recorder recorder(root);
    recorder.dropSync(dropSync);
    recorder.dropSyncsOf(dropSyncsOf);
    StepsToRecorder steps(recorder);
    GameArchive archive(archiveIn(root));
    archive.setChangeSteps(&steps);
    recorder.setStep(QStringLiteral("inizio"));
    what(archive);
    [&] { QVERIFY2(recorder.untracked().isEmpty(), qPrintable(recorder.untracked().join(QLatin1Char(',')))); }();
    return {recorder.before(), recorder.changes(), recorder.syncLabels()};
}

void makeScenarioFolder(const QString& root, const Scenario& scenario)
{
    QDir(root).removeRecursively();
    QDir().mkpath(photosIn(root));
    writeFile(archiveIn(root), archiveOf(scenario.titles));
    const auto photos = scenario.before().photos;
    for (auto it = photos.cbegin(); it != photos.cend(); ++it)
        writeFile(photosIn(root) + QLatin1Char('/') + it.key(), it.value());
    const GameArchive archive(archiveIn(root));
    for (int i = 0; i < scenario.titles.size(); ++i)
        if (scenario.lent.contains(scenario.titles[i]))
            archive.lend(i + 1, recordOf(scenario.titles[i]), loanTo(scenario.titles[i]));
}

// Every power cut of a run; the first broken rule, or nothing.
// `finished`: once the whole run is made, what was synced must be the change done.
QString firstBrokenRule(const Run& run, const Scenario& scenario, bool finished)
{
    RecoveredFolder folder;
    const int total = int(run.changes.size());
    for (int count = 0; count <= total; ++count) {
        const QVector<QSet<int>> kept = keptSets(unsynced(run.changes, count));
        for (const QSet<int>& keep : kept) {
            if (!folder.write(afterPowerCut(run.before, run.changes, count, keep)))
                return QStringLiteral("cannot write the folder");
            QString broken = folder.recoverAndCheck(scenario);
            // Once the change has returned, it is done whatever the power cut forgot.
            if (broken.isEmpty() && finished && count == total && keep.isEmpty() && !folder.holdsAfter(scenario))
                broken = QStringLiteral("the change returned, but is not on the disk");
            if (!broken.isEmpty())
                return QStringLiteral("after %1 of %2 file calls, %3 unsynced kept: %4")
                    .arg(count)
                    .arg(total)
                    .arg(keep.size())
                    .arg(broken);
        }
    }
    return {};
}

// The scenario of the current test row, in a folder of its own.
struct ScenarioFolder
{
    ScenarioFolder()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, slots);
        QFETCH(QStringList, lent);
        scenario = {change, titles, slots, lent};
    }

    // Makes the folder afresh and runs the change under a recorder, leaving out sync `dropSync`.
    Run runChange(int dropSync = -1, const QString& dropSyncsOf = {}) const
    {
        makeScenarioFolder(root(), scenario);
        return record(
            root(), [this](const GameArchive& archive) { makeChange(scenario, archive); }, dropSync, dropSyncsOf);
    }
    QString root() const { return QFileInfo(dir.path()).canonicalFilePath(); }

    Scenario scenario;
    QTemporaryDir dir;
};

} // namespace

class TestPowerCut : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The harness keeps what was synced by itself: the folders need not reach a disk, and a
    // memory file system spares the many real syncs of every run.
    void initTestCase()
    {
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            qputenv("TMPDIR", "/dev/shm");
    }
    void changesSurviveEveryPowerCut_data();
    void changesSurviveEveryPowerCut();
    void recoverySurvivesEveryPowerCut_data();
    void recoverySurvivesEveryPowerCut();
    void everySyncIsNeeded_data();
    void everySyncIsNeeded();
    void theStoresSyncsAreNeeded_data();
    void theStoresSyncsAreNeeded();

private:
    static void columns();
    static void scenarios();
    static void archiveRows();
    static void storeRows();
};

void TestPowerCut::columns()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("slots");
    QTest::addColumn<QStringList>("lent");
}

void TestPowerCut::scenarios()
{
    columns();
    archiveRows();
    storeRows();
}

void TestPowerCut::archiveRows()
{
    const QStringList titles{"Gioco 1", "Gioco 2", "Gioco 3", "Gioco 4"};
    const QStringList none;
    QTest::newRow("a record saved again with its two photos")
        << "salva 2" << titles << QStringList{"AB", "A", "", "B"} << none;
    QTest::newRow("a new record with two photos") << "aggiungi" << titles << QStringList{"AB", "A", "", "B"} << none;
    QTest::newRow("a deletion that moves photos") << "elimina 2" << titles << QStringList{"A", "AB", "B", "AB"} << none;
    QTest::newRow("an import") << "importa" << titles << QStringList{"A", "", "", ""} << none;
}

// The store's rows on their games through the same changes.
void TestPowerCut::storeRows()
{
    const QStringList titles{"Gioco 1", "Gioco 2", "Gioco 3", "Gioco 4"};
    const QStringList none;
    QTest::newRow("a lent game renamed, with a new value")
        << "salva 2" << titles << QStringList{"", "A", "", ""} << titles;
    QTest::newRow("a deletion that moves photos and loans")
        << "elimina 2" << titles << QStringList{"A", "AB", "B", "AB"} << QStringList{"Gioco 1", "Gioco 2", "Gioco 4"};
    QTest::newRow("an import with prices paid") << "importa" << titles << QStringList{"", "", "", ""} << titles;
    QTest::newRow("the first loan makes the store") << "presta 3" << titles << QStringList{"", "", "", ""} << none;
    QTest::newRow("a loan") << "presta 3" << titles << QStringList{"", "", "", ""} << QStringList{"Gioco 1"};
}

void TestPowerCut::changesSurviveEveryPowerCut_data()
{
    scenarios();
}

void TestPowerCut::changesSurviveEveryPowerCut()
{
    const ScenarioFolder folder;
    const Run run = folder.runChange();
    QVERIFY(!run.changes.isEmpty());
    const QString broken = firstBrokenRule(run, folder.scenario, true);
    if (!broken.isEmpty())
        for (int i = 0; i < run.changes.size(); ++i) {
            const Change& c = run.changes[i];
            qInfo("%d kind %d inode %d %s/%s -> %s/%s %lld %s", i, int(c.kind), c.inode, qPrintable(c.folder),
                  qPrintable(c.name), qPrintable(c.toFolder), qPrintable(c.toName), c.offset,
                  c.bytes.left(20).constData());
        }
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

void TestPowerCut::recoverySurvivesEveryPowerCut_data()
{
    scenarios();
}

// A power cut that stops the change, then another that stops its recovery: the second recovery
// still ends before or after the change.
void TestPowerCut::recoverySurvivesEveryPowerCut()
{
    const ScenarioFolder folder;
    const Run run = folder.runChange();
    int recoveries = 0;
    for (int count = 1; count < run.changes.size(); ++count) {
        // Where the folder holds a journal: a recovery with work to do.
        const Tree cut = afterPowerCut(run.before, run.changes, count, {});
        const QMap<QString, QByteArray> files = cut.files();
        if (std::none_of(files.keyBegin(), files.keyEnd(), [](const QString& name) {
                return name.startsWith(QStringLiteral("programma/") + ArchiveName + QStringLiteral(".gdt.")) && !name.endsWith(QLatin1String(".parziale"));
            }))
            continue;
        QTemporaryDir crashed;
        const QString crashedRoot = QFileInfo(crashed.path()).canonicalFilePath();
        QVERIFY(cut.write(crashedRoot));
        QFile::remove(lockFilePath(archiveIn(crashedRoot))); // its holder went with the power
        const Run recovery =
            record(crashedRoot, [](const GameArchive& archive) { archive.finishInterruptedChange(); });
        const QString broken = firstBrokenRule(recovery, folder.scenario, false);
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("change stopped after %1 file calls, then recovery %2")
                                                   .arg(count)
                                                   .arg(broken)));
        ++recoveries;
    }
    QVERIFY(recoveries > 0);
}

void TestPowerCut::everySyncIsNeeded_data()
{
    columns();
    archiveRows();
}

// Code without any one of its syncs breaks a rule on some power cut: no sync is there by chance,
// and a sync taken out is caught. Each sync is listed with the power cut that needs it.
void TestPowerCut::everySyncIsNeeded()
{
    const ScenarioFolder folder;
    const Run full = folder.runChange();
    QStringList unneeded;
    for (int drop = 0; drop < full.syncLabels.size(); ++drop) {
        const Run run = folder.runChange(drop);
        const QString broken = firstBrokenRule(run, folder.scenario, true);
        qInfo("%s: %s", qPrintable(full.syncLabels[drop]), qPrintable(broken.isEmpty() ? QStringLiteral("NOT NEEDED") : broken));
        if (broken.isEmpty())
            unneeded << full.syncLabels[drop];
    }
    QVERIFY2(unneeded.isEmpty(), qPrintable(unneeded.join(QLatin1String("; "))));
}

void TestPowerCut::theStoresSyncsAreNeeded_data()
{
    columns();
    storeRows();
}

// The store's own syncs follow SQLite's journal protocol (two of the journal before the store is
// written, one of the store, the folder's for the journal's name), which is not judged one by one
// above; but without them, some power cut loses or damages a change of the store: the harness sees
// the store's writes as it sees the archive's.
void TestPowerCut::theStoresSyncsAreNeeded()
{
    const ScenarioFolder folder;
    const Run run = folder.runChange(-1, QStringLiteral(".registro.sqlite"));
    QVERIFY(std::any_of(run.syncLabels.cbegin(), run.syncLabels.cend(),
                        [](const QString& label) { return label.contains(QLatin1String(".registro.sqlite")); }));
    QVERIFY(!firstBrokenRule(run, folder.scenario, true).isEmpty());
}

QTEST_GUILESS_MAIN(TestPowerCut)
#include "tst_power_cut.moc"
