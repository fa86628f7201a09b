// What a game cost, when and where it came from, in and out of CSV files: the purchase columns of
// a BoardGameGeek collection into the store beside the archive, this program's own file there and
// back, and files written before the purchase columns.
#include "exchange/CsvColumns.h"
#include "exchange/CsvExport.h"
#include "exchange/CsvImport.h"
#include "storage/ArchiveStore.h"
#include "storage/GameArchive.h"
#include "storage/ProgramFolder.h"

#include "tests/exchange/ExchangeFixture.h"
#include "tests/support/CsvRows.h"

#include <QFileInfo>
#include <QTest>

using namespace brivanto;

namespace {

// The purchase the store holds for the record at `position` of the archive.
Purchase purchaseAt(const QString& archivePath, int position)
{
    // Opens the archive just to read the record at that position, because the store needs both the
    // position and the record to find the purchase.
    ArchiveFile archive;
    GameArchive::openForReading(archive, archivePath);
    // Positions count from 1 while seeking counts from 0, so position 1 reads the first record.
    archive.seek(position - 1);
    GameRecord record{};
    archive.read(record);
    archive.close();
    // The round-trip test expects a position whose record has been replaced since its purchase was
    // set to give no purchase.
    return GameArchive(archivePath).extras(position, record).purchase;
}

// Prices are whole cents, so 25.50 is 2550. An absent price (std::nullopt) differs from a price of
// 0, which the round-trip test exports as "0,00".
Purchase purchase(std::optional<std::int64_t> cents, QDate on, const QString& from)
{
    return {cents, on, from};
}

} // namespace

// Needed so Purchase can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(brivanto::Purchase)

class TestCsvPurchases : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Points the program folder at the fixture's directory before each test function, so the store
    // beside each archive is created there.
    void init() { setProgramFolderForTesting(folder_.dir.path()); }
    void cleanup() { setProgramFolderForTesting({}); }

    // The site's price paid, acquisition date and where from, as the collector typed them there.
    void boardGameGeekPurchase_data()
    {
        QTest::addColumn<QByteArray>("values"); // pricepaid,pp_currency,acquisitiondate,acquiredfrom
        QTest::addColumn<Purchase>("expected");
        QTest::addColumn<QString>("notes");
        // How many rows the plan expects to keep a purchase for in the store.
        QTest::addColumn<int>("purchases");
        // How many rows have purchase values that could not be kept and went into the notes
        // instead.
        QTest::addColumn<int>("inNotes");
        const QString none;
        // 25.50 becomes 2550 cents, the date is kept and the seller is kept as typed.
        QTest::newRow("all three") << QByteArray("25.50,EUR,2021-05-03,Ludoteca Rossi")
                                   << purchase(2550, QDate(2021, 5, 3), "Ludoteca Rossi") << none << 1 << 0;
        // A price with no currency is still taken as euros: 30 becomes 3000.
        QTest::newRow("whole euros, no currency") << QByteArray("30,,,")
                                                  << purchase(3000, {}, {}) << none << 1 << 0;
        // The all-zero date counts as no date, so nothing is kept and nothing goes to the notes.
        QTest::newRow("a date never given") << QByteArray(",,0000-00-00,")
                                            << purchase(std::nullopt, {}, {}) << none << 0 << 0;
        // The quoted comma stays in the value, because reordered does not split inside quotes.
        QTest::newRow("only where from") << QByteArray(",,,\"Marco, un amico\"")
                                         << purchase(std::nullopt, {}, "Marco, un amico") << none << 1 << 0;
        // The unreadable price goes into the notes after the comment, joined by " / ". The date
        // still makes this a purchase, so both counts are 1.
        QTest::newRow("a price that is not one") << QByteArray("abc,EUR,2021-05-03,")
                                                 << purchase(std::nullopt, QDate(2021, 5, 3), {})
                                                 << "Regalo / Prezzo pagato: abc" << 1 << 1;
        // 30 February is no date, so it goes to the notes, while the price 12 is still kept as
        // 1200.
        QTest::newRow("a date that is not one") << QByteArray("12,,2021-02-30,")
                                                << purchase(1200, {}, {}) << "Regalo / Data di acquisto: 2021-02-30"
                                                << 1 << 1;
        // A price in another currency is not stored as euros. It goes to the notes with its
        // currency, and with nothing else left the row counts no purchase.
        QTest::newRow("another currency") << QByteArray("20.00,USD,,")
                                          << purchase(std::nullopt, {}, {}) << "Regalo / Prezzo pagato: 20.00 USD"
                                          << 0 << 1;
        // A negative price is rejected the same way: it goes into the notes and no purchase is
        // counted.
        QTest::newRow("a negative price") << QByteArray("-3,,,") << purchase(std::nullopt, {}, {})
                                          << "Regalo / Prezzo pagato: -3" << 0 << 1;
    }
    void boardGameGeekPurchase()
    {
        QFETCH(QByteArray, values);
        QFETCH(Purchase, expected);
        QFETCH(QString, notes);
        QFETCH(int, purchases);
        QFETCH(int, inNotes);
        // The header's column order differs from the table's. reordered puts each value under its
        // heading and adds the comment "Regalo" and own=1.
        folder_.write("collection.csv",
                      "objectname,objectid,acquiredfrom,comment,pricepaid,own,pp_currency,acquisitiondate\r\n"
                      "Go,188," +
                          reordered(values) + "\r\n");
        // Each row imports into a fresh, empty archive, so the game read back is always the first
        // record.
        folder_.write("Giochi.gdt", {});
        const QString archive = folder_.path("Giochi.gdt");
        // Planning alone must report the same counts that the import later reports in its outcome.
        const ImportPlan plan = planCsvImportFile(folder_.path("collection.csv"), archive);
        QVERIFY2(plan.ok(), qPrintable(plan.error));
        QCOMPARE(plan.purchases, purchases);
        QCOMPARE(plan.purchaseInNotes, inNotes);
        const ImportOutcome outcome = importCsvFile(folder_.path("collection.csv"), archive);
        QCOMPARE(outcome.imported, 1);
        QCOMPARE(outcome.plan.purchases, purchases);
        QCOMPARE(purchaseAt(archive, 1), expected);
        // The comment always becomes the notes, and any purchase value that could not be kept is
        // appended to it.
        QCOMPARE(fieldToText(folder_.readArchive("Giochi.gdt").at(0).notes), notes.isEmpty() ? "Regalo" : notes);
    }

    // The program's own file carries the purchase and back: each game's own, a game without one
    // empty, and a game whose rows are no longer its own (another program changed the archive)
    // written without them.
    void ownFileRoundTrip()
    {
        const QString source = folder_.path("Origine.gdt");
        folder_.writeArchive("Origine.gdt", {recordOf({"Azul", "A1", {}, {}, {}, {}, "40,00"}),
                                             recordOf({"Brass", "B2"}), recordOf({"Carcassonne", "C3"}),
                                             recordOf({"Dixit", "D4"})});
        const std::vector<GameRecord> records = folder_.readArchive("Origine.gdt");
        const GameArchive archive(source);
        const Purchase azul = purchase(123450, QDate(2021, 5, 3), QStringLiteral("Negozio \"Il Dado\"; Milano"));
        const Purchase dixit = purchase(0, {}, QStringLiteral("Regalo di Anna"));
        // Brass, at position 2, is given no purchase.
        archive.setPurchase(1, records[0], azul);
        archive.setPurchase(3, records[2], purchase(999, QDate(2020, 1, 1), QStringLiteral("Fiera")));
        archive.setPurchase(4, records[3], dixit);
        // An older copy of the program puts another game where Carcassonne was.
        std::vector<GameRecord> changed = records;
        // Replaces the record only in the archive file, after its purchase was stored, so the
        // store still holds a purchase for position 3.
        changed[2] = recordOf({"Cascadia", "C9"});
        folder_.writeArchive("Origine.gdt", changed);

        QCOMPARE(exportArchiveCsv(source, folder_.path("Origine.csv")), CsvExportStatus::Written);
        // The program's own file separates fields with semicolons and writes decimal commas.
        const QList<QStringList> rows = csvRows(QString::fromUtf8(folder_.read("Origine.csv")), QLatin1Char(';'));
        // A header row plus one row for each of the four games.
        QCOMPARE(rows.size(), 5);
        const auto purchaseColumns = [&](int row) { return rows[row].mid(CsvFirstPurchaseColumn); };
        // The purchase columns are the last ones, three in number, ending with the seller.
        QCOMPARE(purchaseColumns(0).size(), CsvPurchaseColumnCount);
        QCOMPARE(rows[0].back(), QStringLiteral("Acquistato da"));
        // 123450 cents is written as "1234,50" and the date as day/month/year. The quote and
        // semicolon in the seller's name survive through CSV quoting.
        QCOMPARE(purchaseColumns(1), (QStringList{"1234,50", "03/05/2021", "Negozio \"Il Dado\"; Milano"}));
        QCOMPARE(purchaseColumns(2), (QStringList{"", "", ""}));
        // Cascadia's row is empty: the stored purchase belonged to Carcassonne, so it is not
        // written for the new game.
        QCOMPARE(purchaseColumns(3), (QStringList{"", "", ""}));
        // A zero price is written as "0,00", unlike an absent one, while the missing date stays
        // empty.
        QCOMPARE(purchaseColumns(4), (QStringList{"0,00", "", "Regalo di Anna"}));

        folder_.write("Nuovo.gdt", {});
        const ImportOutcome outcome = importCsvFile(folder_.path("Origine.csv"), folder_.path("Nuovo.gdt"));
        QCOMPARE(outcome.failure, ImportOutcome::Failure::None);
        // Only Azul and Dixit had purchases in the file, so two are planned.
        QCOMPARE(outcome.plan.purchases, 2);
        QVERIFY(!outcome.extrasLost);
        QCOMPARE(purchaseAt(folder_.path("Nuovo.gdt"), 1), azul);
        // Purchase{} is the empty purchase, the one a game without a purchase reads back.
        QCOMPARE(purchaseAt(folder_.path("Nuovo.gdt"), 2), Purchase{});
        QCOMPARE(purchaseAt(folder_.path("Nuovo.gdt"), 3), Purchase{});
        QCOMPARE(purchaseAt(folder_.path("Nuovo.gdt"), 4), dixit);
    }

    // A store that cannot be read does not stop the export: the file is written with empty
    // purchase columns, and the caller is told so.
    // The same store on the way in: the games are imported, without what the store would keep, and
    // the caller is told so.
    void damagedStoreOutAndIn()
    {
        folder_.writeArchive("Danneggiato.gdt", {recordOf({"Azul", "A1"})});
        const QString archive = folder_.path("Danneggiato.gdt");
        // Filling the store file beside the archive with junk makes it unreadable. The store's
        // path comes from ArchiveStore::pathFor and is written by file name into the same folder.
        const QByteArray damage(4096, 'x');
        folder_.write(QFileInfo(ArchiveStore::pathFor(archive)).fileName(), damage);
        QCOMPARE(exportArchiveCsv(archive, folder_.path("out.csv")), CsvExportStatus::WrittenWithoutPurchases);
        const QList<QStringList> rows = csvRows(QString::fromUtf8(folder_.read("out.csv")), QLatin1Char(';'));
        // The game itself is still exported; only its purchase columns are blank.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].front(), QStringLiteral("Azul"));
        QCOMPARE(rows[1].mid(CsvFirstPurchaseColumn), (QStringList{"", "", ""}));

        // The BoardGameGeek file carries a price and a date, which the damaged store cannot keep.
        folder_.write("bgg.csv", "objectname,objectid,pricepaid,acquisitiondate\r\nGo,188,12.50,2021-05-03\r\n");
        const ImportOutcome outcome = importCsvFile(folder_.path("bgg.csv"), archive);
        QCOMPARE(outcome.failure, ImportOutcome::Failure::None);
        QCOMPARE(outcome.imported, 1);
        // The game is imported, but its purchase is reported as lost.
        QVERIFY(outcome.extrasLost);
        // The import adds to the archive's existing record instead of replacing it.
        QCOMPARE(folder_.readArchive("Danneggiato.gdt").size(), std::size_t(2));
        QCOMPARE(folder_.read(QFileInfo(ArchiveStore::pathFor(archive)).fileName()), damage); // never overwritten
    }

    // Files of this program written before the purchase columns, and with them in another order or
    // holding values that cannot be read.
    void ownFilePurchaseColumns_data()
    {
        QTest::addColumn<QStringList>("extraHeadings");
        QTest::addColumn<QStringList>("extraValues");
        QTest::addColumn<Purchase>("expected");
        QTest::addColumn<QString>("notes");
        // These headings are the ones the program writes, so the import can find each column by
        // name.
        const QStringList all{"Prezzo pagato: \u20AC", "Data di acquisto", "Acquistato da"};
        QTest::newRow("written before the purchase columns") << QStringList{} << QStringList{} << Purchase{} << "";
        // Columns are matched by heading, not by place. "1.234,5" reads as 123450 cents, and
        // "3/12/2026" is day first, so 3 December 2026.
        QTest::newRow("in another order") << QStringList{all[2], all[0], all[1]}
                                          << QStringList{"Fiera di Essen", "1.234,5", "3/12/2026"}
                                          << purchase(123450, QDate(2026, 12, 3), "Fiera di Essen") << "";
        QTest::newRow("only the date") << QStringList{all[1]} << QStringList{"31/12/2025"}
                                       << purchase(std::nullopt, QDate(2025, 12, 31), {}) << "";
        // "dodici" is not a number and "3/12" has no year, so both go into the notes and no
        // purchase remains. The empty seller adds nothing to the notes.
        QTest::newRow("values that cannot be read")
            << all << QStringList{"dodici", "3/12", ""} << Purchase{}
            << "Prezzo pagato: dodici / Data di acquisto: 3/12";
    }
    void ownFilePurchaseColumns()
    {
        QFETCH(QStringList, extraHeadings);
        QFETCH(QStringList, extraValues);
        QFETCH(Purchase, expected);
        QFETCH(QString, notes);
        QStringList headings;
        // Takes the program's headings up to the first purchase column, which is the layout of a
        // file written before the purchase columns.
        for (int c = 0; c < CsvFirstPurchaseColumn; ++c)
            headings << csvColumnNames()[std::size_t(c)];
        // Every field is blank except the name and the code.
        QStringList values(CsvFirstPurchaseColumn);
        values[0] = "Azul";
        values[1] = "A1";
        // Starts with the UTF-8 byte order mark and uses semicolons and CRLF line ends, like the
        // program's own exported file read in the round-trip test.
        folder_.write("vecchio.csv", "\xEF\xBB\xBF" + (headings + extraHeadings).join(';').toUtf8() + "\r\n" +
                                         (values + extraValues).join(';').toUtf8() + "\r\n");
        folder_.write("Giochi.gdt", {});
        const ImportOutcome outcome = importCsvFile(folder_.path("vecchio.csv"), folder_.path("Giochi.gdt"));
        QCOMPARE(outcome.failure, ImportOutcome::Failure::None);
        QCOMPARE(outcome.imported, 1);
        // One purchase is counted exactly when something of the purchase survived.
        QCOMPARE(outcome.plan.purchases, expected.isEmpty() ? 0 : 1);
        QCOMPARE(purchaseAt(folder_.path("Giochi.gdt"), 1), expected);
        QCOMPARE(fieldToText(folder_.readArchive("Giochi.gdt").at(0).notes), notes);
    }

private:
    // The table's values in the file's column order (acquiredfrom,comment,pricepaid,own,
    // pp_currency,acquisitiondate), with a comment and the game owned.
    static QByteArray reordered(const QByteArray& values)
    {
        QList<QByteArray> v;
        QByteArray current;
        bool quoted = false;
        // Splits at commas outside quotes. The quote marks are kept in the field, so a quoted
        // value goes into the file still quoted.
        for (const char c : values) {
            if (c == '"')
                quoted = !quoted;
            if (c == ',' && !quoted) {
                v << current;
                current.clear();
            } else {
                current += c;
            }
        }
        v << current;
        // For example, "30,,," splits into 30 and three empty fields and becomes ",Regalo,30,1,,",
        // matching acquiredfrom,comment,pricepaid,own,pp_currency,acquisitiondate.
        return v[3] + ",Regalo," + v[0] + ",1," + v[1] + ',' + v[2];
    }

    // One folder serves every test function, so files such as Giochi.gdt are rewritten before each
    // use.
    ExchangeFolder folder_;
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestCsvPurchases)
#include "tst_csv_purchases.moc"
