/*
 * Tests of the store kept beside a game archive, driven through GameArchive's calls to lend, take
 * back, set purchases, save, delete and import. Each test gets an empty temporary folder from
 * init, builds an archive in it with makeArchive from fixture records named by title, and then
 * checks what extras(), gamesLent(), detachedGames() and storeCondition() report. A clock seam put
 * in place by init fixes the date, and cleanup removes it. borrowers() reads every record and
 * turns the whole archive into a list of names, so one comparison checks which game each row
 * follows. Some tests also open the store with SQLite or damage its bytes on disk, to check its
 * version and that a store that cannot be changed stays byte for byte as it was.
 */
#include "storage/ArchiveFile.h"
#include "storage/ArchiveStore.h"
#include "storage/FieldText.h"
#include "storage/GameArchive.h"

#include "platform/Clock.h"

#include "DeletionFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <sys/stat.h>

using namespace brivanto;
using namespace deletion_fixture;

// The store beside an archive: what a game's card cannot hold stays on its game whatever the
// archive goes through, and a store that is damaged, newer or read-only never costs the archive.
namespace {

const QString ArchiveName = QStringLiteral("Giochi");

// The time is always noon on `today`. Tests move `today` forward to stamp values on different
// days, and init puts it back to 3 December 2026 before each test.
class TestClock final : public platform::Clock
{
public:
    QDateTime now() const override { return QDateTime(today, QTime(12, 0)); }
    // Public so that a test can change the day between two saves.
    QDate today{2026, 12, 3};
};

// Two records with the same title and different value text differ only in marketValue. This lets a
// test tell a change of value from a change of title.
GameRecord recordOf(const QString& title, const QString& value = {})
{
    GameRecord record;
    std::memcpy(&record, recordBytes(title).constData(), RecordSize);
    textToField(value, record.marketValue);
    return record;
}

// Used to pass the record's bytes as the record currently on disk to saveRecord and deleteRecord.
QByteArray bytesOf(const GameRecord& record)
{
    return recordView(record).toByteArray();
}

// Leaving `due` out gives a null date, so the loan has no due date.
Loan loanTo(const QString& borrower, QDate from, QDate due = {})
{
    Loan loan;
    loan.borrower = borrower;
    loan.lentOn = from;
    loan.dueBy = due;
    return loan;
}

// Each game's borrower as the store shows it on the record at each position ("" for none).
QStringList borrowers(const GameArchive& archive)
{
    QStringList names;
    ArchiveFile file;
    archive.openForReading(file);
    // All records are read and the file is closed before extras() is first called. Store lookups
    // therefore run with no archive file held open by this helper.
    const int count = file.recordCount();
    QList<GameRecord> records;
    for (int i = 0; i < count; ++i) {
        file.seek(i);
        records.append(file.readInPlace());
    }
    file.close();
    for (int i = 0; i < count; ++i) {
        // extras() takes 1-based positions while seek() takes 0-based indexes, so the record read
        // at index 0 is asked about as position 1.
        const GameExtras extras = archive.extras(i + 1, records[i]);
        names << (extras.loanOut() ? extras.loanOut()->borrower : QString());
    }
    return names;
}

} // namespace

// One temporary folder serves every test. init empties it rather than making a new one.
class ArchiveStoreTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir_;
    TestClock clock_;
    std::unique_ptr<platform::ScopedSeam<platform::Clock>> clockSeam_;

    QString archivePath() const { return dir_.path() + QStringLiteral("/Giochi.gdt"); }
    GameArchive archive() const { return GameArchive(archivePath()); }
    // The store is named after the archive with ".registro.sqlite".
    // storeIsMadeOnItsFirstRowAndNeverListedAsAnArchive checks that it never matches "*.gdt".
    QString storePath() const { return dir_.path() + QStringLiteral("/Giochi.registro.sqlite"); }

    void makeArchive(const QStringList& titles)
    {
        // Titles are written in order, so title i ends up at position i + 1.
        QVERIFY(writeFile(archivePath(), archiveOf(titles)));
        QDir(dir_.path()).mkpath(QStringLiteral("Foto_Gioco"));
    }
    GameRecord recordAt(int position)
    {
        ArchiveFile file;
        archive().openForReading(file);
        file.seek(position - 1);
        return file.readInPlace();
    }
    // Lends each game whose title is in `lent` to a borrower named after it.
    void lendEach(const QStringList& titles)
    {
        // An empty entry skips its position. For example, {"A", "", "C"} lends position 1 to "a A"
        // and position 3 to "a C", both dated the clock's today.
        for (int i = 0; i < titles.size(); ++i)
            if (!titles[i].isEmpty())
                archive().lend(i + 1, recordOf(titles[i]), loanTo(QStringLiteral("a ") + titles[i], clock_.today));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(dir_.isValid());
        // The folder is wiped and recreated because dir_ lives as long as the object. Without
        // this, the archive and store of one test would be seen by the next.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        // savesRecordEachNewValueAndKeepARenamedGamesRows moves the day forward, so the date has
        // to be reset here.
        clock_.today = QDate(2026, 12, 3);
        clockSeam_ = std::make_unique<platform::ScopedSeam<platform::Clock>>(clock_);
    }
    void cleanup() { clockSeam_.reset(); }

    void storeIsMadeOnItsFirstRowAndNeverListedAsAnArchive()
    {
        makeArchive({QStringLiteral("Uno"), QStringLiteral("Due")});
        // No store file exists yet, and reading extras of a game with no rows gives an empty list
        // rather than an error.
        QCOMPARE(archive().storeCondition(), StoreCondition::Absent);
        QVERIFY(archive().extras(1, recordOf(QStringLiteral("Uno"))).loans.isEmpty());
        // An empty purchase holds nothing, so like the save below it must not create the store
        // file.
        archive().setPurchase(1, recordOf(QStringLiteral("Uno")), {});
        // Saving a record that holds no value, and deleting one, make no store either.
        archive().saveRecord(2, bytesOf(recordOf(QStringLiteral("Due"))), recordOf(QStringLiteral("Due bis")), {});
        QVERIFY(!QFileInfo::exists(storePath()));

        // An empty file, all a power cut may keep of a store made just before it, is no store.
        QVERIFY(writeFile(storePath(), QByteArray()));
        // A zero-byte file counts as Absent rather than Unreadable, so the first lend below can
        // still build a store over it.
        QCOMPARE(archive().storeCondition(), StoreCondition::Absent);
        QVERIFY(archive().gamesLent().isEmpty());
        archive().lend(1, recordOf(QStringLiteral("Uno")), loanTo(QStringLiteral("Marco"), QDate(2026, 12, 1)));
        QVERIFY(QFileInfo::exists(storePath()));
        QCOMPARE(archive().storeCondition(), StoreCondition::Ready);
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("*.gdt")}), QStringList{QStringLiteral("Giochi.gdt")});
        // After the lend finishes, no journal is left beside the store.
        QVERIFY(!QFileInfo::exists(ArchiveStore::journalPathFor(storePath())));
        // SQLite's own view of it: a rollback journal, version 1.
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(storePath()).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
        QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
        // The schema version written into a new store is 1.
        // aStoreThatCannotBeChangedNeverCostsTheArchive sets 2 to stand for a newer store.
        QCOMPARE(sqlite3_column_int(statement, 0), 1);
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    void lendingTakingBackAndThePurchase()
    {
        makeArchive({QStringLiteral("Uno"), QStringLiteral("Due")});
        const GameRecord uno = recordOf(QStringLiteral("Uno"));
        archive().lend(1, uno, loanTo(QStringLiteral("Marco"), QDate(2026, 12, 3), QDate(2026, 12, 17)));
        try {
            // Lending a game that is already out is refused with AlreadyLent, and Marco's loan
            // stays as it was.
            archive().lend(1, uno, loanTo(QStringLiteral("Anna"), QDate(2026, 12, 4)));
            QFAIL("a game that is out was lent again");
        } catch (const StoreError& error) {
            QCOMPARE(error.reason(), StoreError::Reason::AlreadyLent);
        }
        GameExtras extras = archive().extras(1, uno);
        QVERIFY(extras.loanOut());
        QCOMPARE(extras.loanOut()->borrower, QStringLiteral("Marco"));
        QCOMPARE(extras.loanOut()->dueBy, QDate(2026, 12, 17));
        // The due date itself is not overdue: a game due on the 17th becomes overdue on the 18th.
        QVERIFY(!extras.loanOut()->overdueOn(QDate(2026, 12, 17)));
        QVERIFY(extras.loanOut()->overdueOn(QDate(2026, 12, 18)));
        QCOMPARE(archive().gamesLent().size(), 1);

        archive().takeBack(1, uno, QDate(2026, 12, 10));
        archive().lend(1, uno, loanTo(QStringLiteral("Anna"), QDate(2026, 12, 11)));
        extras = archive().extras(1, uno);
        // Loans are listed newest first: Anna's open loan at index 0, and Marco's loan, returned
        // on the 10th, at index 1.
        QCOMPARE(extras.loans.size(), 2);
        QCOMPARE(extras.loans[0].borrower, QStringLiteral("Anna"));
        QCOMPARE(extras.loans[1].returnedOn, QDate(2026, 12, 10));
        try {
            archive().takeBack(2, recordOf(QStringLiteral("Due")), QDate(2026, 12, 10));
            QFAIL("a game never lent was taken back");
        } catch (const StoreError& error) {
            QCOMPARE(error.reason(), StoreError::Reason::NotLent);
        }

        const Purchase bought{12345, QDate(2020, 5, 3), QStringLiteral("Negozio \"Il Dado\"")};
        archive().setPurchase(2, recordOf(QStringLiteral("Due")), bought);
        QCOMPARE(archive().extras(2, recordOf(QStringLiteral("Due"))).purchase, bought);
        // The record on screen is no longer the one at the position: nothing is written.
        try {
            // The title "Altro" does not match the record at position 2, so the call is refused
            // with RecordChanged. The line below checks that the stored purchase is untouched.
            archive().setPurchase(2, recordOf(QStringLiteral("Altro")), {});
            QFAIL("a purchase was written over another record");
        } catch (const StoreError& error) {
            QCOMPARE(error.reason(), StoreError::Reason::RecordChanged);
        }
        QCOMPARE(archive().extras(2, recordOf(QStringLiteral("Due"))).purchase, bought);
    }

    void rowsFollowTheirRecordsThroughDeletion_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("lent");
        QTest::addColumn<QStringList>("after");
        const QString a = QStringLiteral("a A"), b = QStringLiteral("a B"), c = QStringLiteral("a C"),
                      d = QStringLiteral("a D");
        // Deleting position 1 of {A, B, -, D} moves every later row up one position. B's borrower
        // ends up on position 1, the unlent C on 2 and D's borrower on 3.
        QTest::newRow("first") << 1 << QStringList{"A", "B", "", "D"} << QStringList{b, "", d};
        QTest::newRow("middle, lent") << 2 << QStringList{"A", "B", "C", ""} << QStringList{a, c, ""};
        QTest::newRow("last") << 4 << QStringList{"A", "", "C", "D"} << QStringList{a, "", c};
        // Nothing after position 3 is lent, so only the rows before it remain, unmoved.
        QTest::newRow("none lent after it") << 3 << QStringList{"A", "B", "C", ""} << QStringList{a, b, ""};
    }
    void rowsFollowTheirRecordsThroughDeletion()
    {
        QFETCH(int, position);
        QFETCH(QStringList, lent);
        QFETCH(QStringList, after);
        const QStringList titles{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
        makeArchive(titles);
        QStringList lentTitles;
        for (const QString& title : lent)
            lentTitles << title;
        lendEach(lentTitles);
        // The deleted record's expected bytes come from the fixture for the same title, so the
        // deletion matches what is on disk.
        const DeletionResult result = archive().deleteRecord(position, recordBytes(titles[position - 1]));
        QCOMPARE(result.outcome, DeletionOutcome::Deleted);
        QVERIFY(result.storeRowsMoved);
        QCOMPARE(borrowers(archive()), after);
        // The deleted game's rows went with it: nothing is left detached.
        QVERIFY(archive().detachedGames().isEmpty());
    }

    void rowsOfAGameAnOlderCopyMovedAreDetachedNeverShownOnAnother()
    {
        makeArchive({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        lendEach({QStringLiteral("A"), QStringLiteral("B"), QString()});
        // An older copy of the program deletes A: it knows nothing of the store.
        QVERIFY(writeFile(archivePath(), archiveOf({QStringLiteral("B"), QStringLiteral("C")})));
        // After the file is rewritten outside the store, B sits at position 1 and C at 2. Neither
        // shows A's or B's loan, which are now detached.
        QCOMPARE(borrowers(archive()), (QStringList{QString(), QString()}));
        QVERIFY(archive().extras(1, recordOf(QStringLiteral("B"))).othersDetachedHere);
        QVERIFY(archive().gamesLent().isEmpty());
        const QList<DetachedGame> detached = archive().detachedGames();
        // Both A's and B's rows are detached, because the record at each of their positions
        // changed.
        QCOMPARE(detached.size(), 2);
        QCOMPARE(detached[0].anchor.name, QStringLiteral("A"));
        QCOMPARE(detached[1].anchor.name, QStringLiteral("B"));
        QCOMPARE(detached[1].loans, 1);

        // B's rows back on B; A's dropped.
        archive().reattach(detached[1].id, 1, recordOf(QStringLiteral("B")));
        QCOMPARE(borrowers(archive()), (QStringList{QStringLiteral("a B"), QString()}));
        const QList<DetachedGame> left = archive().detachedGames();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0].anchor.name, QStringLiteral("A"));
        archive().dropDetached(left[0].id);
        QVERIFY(archive().detachedGames().isEmpty());
        // A new row on C does not take rows of another game.
        archive().lend(2, recordOf(QStringLiteral("C")), loanTo(QStringLiteral("Lia"), clock_.today));
        QCOMPARE(borrowers(archive()), (QStringList{QStringLiteral("a B"), QStringLiteral("Lia")}));
    }

    void savesRecordEachNewValueAndKeepARenamedGamesRows()
    {
        makeArchive({QStringLiteral("A")});
        const GameRecord first = recordOf(QStringLiteral("A"));
        // A new card with a value records it; the same value saved again records nothing.
        QCOMPARE(archive().saveRecord(0, {}, recordOf(QStringLiteral("B"), QStringLiteral("10,00")), {}).position, 2);
        GameRecord b = recordOf(QStringLiteral("B"), QStringLiteral("10,00"));
        clock_.today = QDate(2026, 12, 4);
        // The day is now the 4th, but the value is still 10,00. No entry is added, and the only
        // entry stays dated the 3rd.
        archive().saveRecord(2, bytesOf(b), b, {});
        QCOMPARE(archive().extras(2, b).values, (QList<ValueEntry>{{QDate(2026, 12, 3), 1000}}));
        // Two values the same day: the later one stays; the next day adds one.
        GameRecord b2 = recordOf(QStringLiteral("B"), QStringLiteral("12,50"));
        // 12,50 and then 13 are both saved on the 4th. Only the later value, 1300 cents, is kept
        // for that day.
        archive().saveRecord(2, bytesOf(b), b2, {});
        GameRecord b3 = recordOf(QStringLiteral("B"), QStringLiteral("13"));
        archive().saveRecord(2, bytesOf(b2), b3, {});
        clock_.today = QDate(2026, 12, 5);
        GameRecord renamed = recordOf(QStringLiteral("B, seconda edizione"), QStringLiteral("14,00"));
        archive().lend(2, b3, loanTo(QStringLiteral("Marco"), QDate(2026, 12, 4)));
        const SaveResult saved = archive().saveRecord(2, bytesOf(b3), renamed, {});
        // The rename keeps the game's rows, including Marco's loan made just before it, and adds
        // the value 1400 dated the 5th.
        QVERIFY(saved.storeUpdated);
        const GameExtras extras = archive().extras(2, renamed);
        QCOMPARE(extras.values, (QList<ValueEntry>{{QDate(2026, 12, 3), 1000}, {QDate(2026, 12, 4), 1300},
                                                   {QDate(2026, 12, 5), 1400}}));
        QVERIFY(extras.loanOut());
        // A value that is not money, or zero, is not recorded.
        archive().saveRecord(2, bytesOf(renamed), recordOf(QStringLiteral("B, seconda edizione"), QStringLiteral("0,00")), {});
        QCOMPARE(archive().extras(2, recordOf(QStringLiteral("B, seconda edizione"), QStringLiteral("0,00"))).values.size(), 3);
        QVERIFY(archive().extras(1, first).values.isEmpty());
    }

    void importedRowsComeWithTheCommitAndGoWithTheUndo()
    {
        makeArchive({QStringLiteral("A")});
        // Rows past the last record, left by an older copy's deletion, are not the imported game's.
        lendEach({QStringLiteral("A")});
        QVERIFY(writeFile(archivePath(), archiveOf({QStringLiteral("A"), QStringLiteral("X")})));
        archive().lend(2, recordOf(QStringLiteral("X")), loanTo(QStringLiteral("Ugo"), clock_.today));
        // Cutting the archive back to A leaves Ugo's loan row past the last record, at the
        // position the import is about to fill.
        QVERIFY(writeFile(archivePath(), archiveOf({QStringLiteral("A")})));

        // The first pass undoes the import and must leave no extras behind. The second pass
        // commits it, and the checks after the loop see only that import.
        for (const bool commit : {false, true}) {
            auto import = archive().beginImport();
            import->begin();
            const GameRecord x = recordOf(QStringLiteral("X"), QStringLiteral("30,00"));
            import->append(&x, 1);
            import->keepExtras({{2, GameAnchor::of(x), Purchase{2500, QDate(2021, 5, 3), QStringLiteral("Luca")}, 3000}});
            if (commit) {
                import->commit();
                QVERIFY(import->extrasWritten());
            } else {
                QVERIFY(import->undo());
            }
        }
        const GameExtras x = archive().extras(2, recordOf(QStringLiteral("X"), QStringLiteral("30,00")));
        QCOMPARE(x.purchase.pricePaidCents, std::optional<std::int64_t>(2500));
        QCOMPARE(x.values, (QList<ValueEntry>{{clock_.today, 3000}}));
        QVERIFY(!x.loanOut()); // Ugo's loan was another X's
        // Ugo's row is not put on the imported X. It is listed as detached from its former
        // position 2.
        QCOMPARE(archive().detachedGames().size(), 1);
        QCOMPARE(archive().detachedGames()[0].formerPosition, 2);
    }

    // A store another program cannot read, or may not change: the archive opens and changes as
    // ever, the rows that can be read are shown, and the store's file is never written.
    void aStoreThatCannotBeChangedNeverCostsTheArchive_data()
    {
        QTest::addColumn<QString>("damage");
        // Enums are kept as ints so that they fit QTest columns, and are compared as ints below.
        QTest::addColumn<int>("condition");
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("readable");
        QTest::newRow("newer version") << "version" << int(StoreCondition::NewerVersion)
                                       << int(StoreError::Reason::NewerVersion) << true;
        QTest::newRow("not a database") << "garbage" << int(StoreCondition::Unreadable)
                                        << int(StoreError::Reason::Unreadable) << false;
        // The header and schema page still read, so the condition is Ready. The rows themselves
        // cannot be read, and reading them gives Unreadable.
        QTest::newRow("a damaged page") << "page" << int(StoreCondition::Ready) << int(StoreError::Reason::Unreadable)
                                        << false;
        QTest::newRow("read-only") << "readonly" << int(StoreCondition::Ready) << int(StoreError::Reason::ReadOnly)
                                   << true;
    }
    void aStoreThatCannotBeChangedNeverCostsTheArchive()
    {
        QFETCH(QString, damage);
        QFETCH(int, condition);
        QFETCH(int, reason);
        QFETCH(bool, readable);
        if (damage == QLatin1String("readonly") && ::geteuid() == 0)
            QSKIP("root writes any file");
        makeArchive({QStringLiteral("A"), QStringLiteral("B")});
        const GameRecord a = recordOf(QStringLiteral("A"));
        archive().lend(1, a, loanTo(QStringLiteral("Marco"), clock_.today));
        for (int i = 0; i < 200; ++i) // a store that has seen many transactions
            archive().setPurchase(2, recordOf(QStringLiteral("B")), Purchase{i, {}, QString(200, QLatin1Char('x'))});
        if (damage == QLatin1String("version")) {
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(storePath()).constData(), &db);
            // A version above the 1 that this program writes marks the store as newer.
            sqlite3_exec(db, "PRAGMA user_version=2", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        } else if (damage == QLatin1String("garbage")) {
            QVERIFY(writeFile(storePath(), QByteArray(8192, 'z')));
        } else if (damage == QLatin1String("page")) {
            QByteArray bytes = readFile(storePath());
            // Bytes 16 and 17 of an SQLite file hold the page size, big-endian. For example, 0x10
            // 0x00 gives 4096.
            const qsizetype page = (quint8(bytes[16]) << 8) | quint8(bytes[17]);
            QVERIFY(page >= 512 && bytes.size() >= 3 * page);
            // Every page but the first, which holds the schema: the tables' roots and rows.
            for (qsizetype i = page + 8; i < bytes.size(); i += 97)
                bytes[i] = char(0xa5);
            QVERIFY(writeFile(storePath(), bytes));
        } else {
            ::chmod(QFile::encodeName(storePath()).constData(), 0444);
        }
        // The store's bytes after the damage. The two comparisons below check that neither a
        // refused take-back nor the archive's own save and deletion writes to the store.
        const QByteArray before = readFile(storePath());
        QCOMPARE(int(archive().storeCondition()), condition);
        // Reading never throws for a store that can be read; what cannot be read says so.
        try {
            const GameExtras extras = archive().extras(1, a);
            QVERIFY(readable);
            QVERIFY(extras.loanOut());
        } catch (const StoreError& error) {
            QVERIFY(!readable);
            QCOMPARE(int(error.reason()), reason);
        }
        try {
            // The change must fail with the same reason the row lists, even for the newer version,
            // which can still be read.
            archive().takeBack(1, a, clock_.today);
            QFAIL("a store that cannot be changed was changed");
        } catch (const StoreError& error) {
            QCOMPARE(int(error.reason()), reason);
        }
        QCOMPARE(readFile(storePath()), before);
        // The archive's own changes go on.
        const SaveResult saved = archive().saveRecord(2, recordBytes(QStringLiteral("B")),
                                                      recordOf(QStringLiteral("B"), QStringLiteral("5,00")), {});
        QCOMPARE(saved.outcome, SaveOutcome::Written);
        // The record is written with a new value while the store is not updated. The archive
        // change is also not reported as interrupted.
        QVERIFY(!saved.storeUpdated);
        QCOMPARE(archive().deleteRecord(1, bytesOf(a)).outcome, DeletionOutcome::Deleted);
        QCOMPARE(readFile(storePath()), before);
        QVERIFY(!archive().changeInterrupted());
        ::chmod(QFile::encodeName(storePath()).constData(), 0644);
    }

    void amountsAsUsersTypeThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("cents"); // -1: not an amount
        QTest::newRow("whole") << "12" << qint64(1200);
        QTest::newRow("one decimal") << "12,5" << qint64(1250);
        QTest::newRow("comma") << "1234,50" << qint64(123450);
        QTest::newRow("thousands") << "1.234,50" << qint64(123450);
        QTest::newRow("decimal point") << "12.50" << qint64(1250);
        QTest::newRow("euro before") << "\u20AC 7,05" << qint64(705);
        QTest::newRow("euro after") << "7,05 \u20AC" << qint64(705);
        QTest::newRow("letters") << "abc" << qint64(-1);
        QTest::newRow("negative") << "-3" << qint64(-1);
        QTest::newRow("three decimals") << "1,234" << qint64(-1);
        QTest::newRow("thousands without decimals") << "1.234" << qint64(-1);
        QTest::newRow("bad grouping") << "12.34,00" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("comma only") << "12," << qint64(-1);
    }
    void amountsAsUsersTypeThem()
    {
        QFETCH(QString, text);
        QFETCH(qint64, cents);
        const std::optional<std::int64_t> read = centsFromText(text);
        // An input that is not an amount is mapped to -1 so that it can be compared with the
        // table's -1.
        QCOMPARE(read.value_or(-1), cents);
        if (read)
            QCOMPARE(centsFromText(centsText(*read)), read);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(ArchiveStoreTest)
#include "tst_archive_store.moc"
