/*
 * Tests on real archive files how a GameRecord becomes a fixed-column list line, the order in
 * which ListLines sort, RecordFilter matching, ListFind stepping through lines, and the for-sale
 * rule. In that order, a-z are compared as capitals, every other character by its UTF-16 code, and
 * lines equal in the order keep the archive's order. Records are written with archiveBytes or as
 * their raw struct bytes into a ScratchArchive, and scanArchive reads them back into sorted lines
 * through a predicate. Other tests cover a file cut short during a scan, a large archive read in
 * two halves, a scan that waits for another process's deletion, and findAnsweringRecords returning
 * the last record, and the last marked one, whose line equals a given line.
 */
#include "platform/Windows1252.h"
#include "search/ArchiveScan.h"
#include "search/ListBuilder.h"
#include "search/ListFind.h"
#include "search/ListLine.h"
#include "search/ListLines.h"
#include "search/RecordMatch.h"
#include "storage/ArchiveFile.h"
#include "storage/GameArchive.h"
#include "storage/RecordDeletion.h"

#include "tests/search/SearchFixture.h"
#include "tests/storage/ScriptedSteps.h"
#include "tests/support/RawField.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/wait.h>
#include <unistd.h>

using namespace brivanto;
using brivanto::testing::putRawField;
using namespace std::string_view_literals;

// Lets GameRecord be a QTest column type.
Q_DECLARE_METATYPE(brivanto::GameRecord)

namespace {
const QString Euro = QStringLiteral("\u20AC");

// A record stored by another program, with blanks, tabs and NULs round its values.
GameRecord storedWithBlanks()
{
    // Value-initialised, so every byte is zero. The sv literals keep their embedded NULs, which a
    // plain char pointer would cut off at the first one.
    GameRecord record{};
    putRawField(record.name, "\t Dama\0"sv);
    putRawField(record.publisher, "\t Dal Negro \0"sv);
    return record;
}

// The archive that the matching rules are tried on.
const QList<GameRecord> Collection = {
    gameRecord({{"name", "Scacchi"},
                {"publisher", "Dal Negro"},
                {"notes", QString::fromUtf8("Pezzi in legno, Èdizione rara")}}),
    gameRecord({{"name", "Il gioco degli SCACCHI"}, {"publisher", "Clementoni"}, {"year", "1990"}}),
    gameRecord({{"name", QString::fromUtf8("Città perduta")},
                {"publisher", "Dal Negro"},
                {"marketValue", "12,50"},
                {"notes", QString::fromUtf8("Costo originale 30 € circa")}}),
    gameRecord({{"name", "Risiko"},
                {"publisher", "Editrice Giochi"},
                {"year", "1968"},
                {"countryOfOrigin", "Italia"}}),
    gameRecord({{"name", "Monopoli"},
                {"publisher", "Editrice Giochi"},
                {"year", "1935"},
                {"boxContents", "Plancia, <dadi> & soldi"}}),
    storedWithBlanks(),
};

// The first 30 characters of a list line are the title column, so trimming them gives the title.
QStringList titles(const ListLines& lines)
{
    QStringList names;
    for (qsizetype row = 0; row < lines.size(); ++row)
        names.append(lines.at(row).left(30).trimmed());
    return names;
}

ListLines listOf(const QStringList& texts)
{
    ListLines lines;
    for (const QString& text : texts)
        lines.append(text);
    return lines;
}

QStringList textsOf(const ListLines& lines)
{
    QStringList texts;
    for (qsizetype row = 0; row < lines.size(); ++row)
        texts.append(lines.at(row));
    return texts;
}

// The temporary directory is removed together with the object. Giochi.gdt is the default archive
// name.
struct ScratchArchive
{
    QTemporaryDir dir;
    QString path(const QString& name = QStringLiteral("Giochi.gdt")) const { return dir.filePath(name); }
};

// A game whose line is often equal in the order to others' (the same but for the case of a-z),
// begins theirs, or holds accented letters and the euro sign.
GameRecord randomListedGame(QRandomGenerator& random)
{
    // Case variants that are equal in the order, prefixes of other names, a trailing blank, an
    // empty name, accented capitals and small letters, the euro sign, and "_" and "~", which sort
    // after the letters.
    static const QStringList names = {"dama",
                                      "DAMA",
                                      "Dama",
                                      "Dama cinese",
                                      "dama cinese",
                                      "Azul",
                                      "",
                                      "Scacchi",
                                      "scacchi ",
                                      "Scacchi 2",
                                      "Regno dei Draghi e dei Mari",
                                      "REGNO DEI DRAGHI E DEI MARI",
                                      "Regno dei Draghi e dei Mari 2",
                                      QString::fromUtf8("Èra"),
                                      QString::fromUtf8("èra"),
                                      Euro,
                                      "_",
                                      "~"};
    // "A1" and "a1" differ only in case. With the year limited to "0" or "1", many whole lines are
    // equal in the order.
    static const QStringList codes = {"", "A1", "a1", "B"};
    // bounded(n) returns a value from 0 to n − 1, so every index is valid.
    return gameRecord({{"name", names[static_cast<qsizetype>(random.bounded(names.size()))]},
                       {"idCode", codes[static_cast<qsizetype>(random.bounded(codes.size()))]},
                       {"year", QString::number(random.bounded(2))}});
}

} // namespace

// The list line, the list order, the search's matching rules, "Trova" and the for-sale rule, on
// real archive files.
class TestSearchLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listLine_data();
    void listLine();
    void listLineColumnsStandWhereTheyShould();
    void listOrder_data();
    void listOrder();
    void sortingPutsLinesInListOrder();
    void sortedList_data();
    void sortedList();
    void everyCharacterSortsByTheListOrder();
    void sortingBlockByBlockGivesTheSameList_data();
    void sortingBlockByBlockGivesTheSameList();
    void matching_data();
    void matching();
    void find_data();
    void find();
    void forSale_data();
    void forSale();
    void scanReadsWholeRecordsOnly();
    void scanOfAMissingArchiveCreatesItEmpty();
    void scanThatFailsKeepsWhatItRead();
    void largeArchiveGivesTheListOfOneReading_data();
    void largeArchiveGivesTheListOfOneReading();
    void largeArchiveSearchedWhileAnotherWorkstationDeletes();
    void answeringRecordsKeepTheLastAndTheLastMarked();
    void answeringRecordsOfALargeArchive_data();
    void answeringRecordsOfALargeArchive();
    void answeringRecordsMatchTheWholeLine_data();
    void answeringRecordsMatchTheWholeLine();
    void answeringOnAnUnusableArchiveThrows();
};

void TestSearchLists::listLine_data()
{
    QTest::addColumn<GameRecord>("record");
    QTest::addColumn<QString>("line");

    QTest::newRow("short fields are filled")
        << listedGame("Scacchi", "SC-1", "Classico", "Dal Negro", "1990", "12,50")
        << expectedLine("Scacchi", "SC-1", "Classico", "Dal Negro", "1990", "12,50");
    // The title column holds 30 characters, so the 35-character title loses its last five.
    QTest::newRow("a 35-character title shows its first 30")
        << listedGame(QString::fromUtf8("Il grande gioco delle città perdute"), "ID", "G", "E", "2001",
                      "1,00")
        << expectedLine(QString::fromUtf8("Il grande gioco delle città pe"), "ID", "G", "E", "2001", "1,00");
    // Title, ID, genre and publisher are cut to 30, 24, 24 and 24 characters. The value
    // "123456789,00" is kept whole at the end of the line.
    QTest::newRow("every column cut to its width")
        << listedGame(QString(40, 'T'), QString(30, 'I'), QString(30, 'G'), QString(30, 'E'), "12",
                      "123456789,00")
        << expectedLine(QString(30, 'T'), QString(24, 'I'), QString(24, 'G'), QString(24, 'E'), "12",
                        "123456789,00");
    QTest::newRow("an empty value ends the line in the euro label")
        << listedGame("Go", "GO-1", "Astratto", "Nessuno", "1950", "")
        << expectedLine("Go", "GO-1", "Astratto", "Nessuno", "1950", "");
    QTest::newRow("blanks round a field are trimmed")
        << gameRecord({{"name", "Go"}}) << expectedLine("Go", "", "", "", "", "");
    QTest::newRow("accented letters and the euro sign")
        << listedGame(QString::fromUtf8("Città € Perù"), QString::fromUtf8("È-1"), "", "", "", "0,00")
        << expectedLine(QString::fromUtf8("Città € Perù"), QString::fromUtf8("È-1"), "", "", "", "0,00");
    QTest::newRow("markup characters stay as they are")
        << listedGame("<b>Dama</b> & co", "", "", "", "", "")
        << expectedLine("<b>Dama</b> & co", "", "", "", "", "");

    GameRecord controls = listedGame("Tab", "", "", "", "", "");
    // Overwrites the second character, so the name reads "T", tab, "b".
    controls.name.bytes[1] = '\t'; // "T\tb": a control character inside a value stays
    QTest::newRow("control character inside a value") << controls << expectedLine("T\tb", "", "", "", "", "");

    // As another program may store them: the blanks, tabs and NULs round each value are in the
    // field's bytes and counted by its length byte.
    GameRecord padded{};
    putRawField(padded.name, "\0 \tGo \t\0"sv);
    putRawField(padded.idCode, "  GO-1\0"sv);
    putRawField(padded.genre, "\tAstratto "sv);
    putRawField(padded.publisher, "\0Nessuno\0"sv);
    // " 50 " trims to "50".
    putRawField(padded.year, " 50 "sv);
    putRawField(padded.marketValue, " 5,00\t \0"sv);
    QTest::newRow("blanks, tabs and NULs stored round every field")
        << padded << expectedLine("Go", "GO-1", "Astratto", "Nessuno", "50", "5,00");
    GameRecord edges{};
    // Trimming takes off NULs, tabs and blanks but keeps bytes above the blank: 0xA0 is read as
    // U+00A0 and kept at either end, like '!'.
    putRawField(edges.name, "\xA0Go!"sv);
    putRawField(edges.marketValue, "!5,00\xA0"sv);
    QTest::newRow("stored bytes above the blank stay at either end")
        << edges
        << expectedLine(QStringLiteral(u"\u00A0Go!"), "", "", "", "", QStringLiteral(u"!5,00\u00A0"));

    GameRecord damaged = listedGame(QString(120, 'x'), "", "", "", "", "");
    damaged.name.length = 250; // more than the field holds: read as the whole field
    // The ID field's bytes are all zero. Read as the whole field and trimmed of its NULs, the ID
    // is empty.
    damaged.idCode.length = 0xFF;
    QTest::newRow("damaged length bytes") << damaged << expectedLine(QString(30, 'x'), "", "", "", "", "");
}

void TestSearchLists::listLine()
{
    QFETCH(GameRecord, record);
    QFETCH(QString, line);
    // Qualified because the test class has a slot named listLine.
    QCOMPARE(brivanto::listLine(record), line);
}

void TestSearchLists::listLineColumnsStandWhereTheyShould()
{
    const QString line =
        brivanto::listLine(listedGame("Risiko", "RS-68", "Strategia", "Editrice Giochi", "1968", "45,00"));
    // 1-based character positions: 31-36, 61-70, 95-105, 130-137, 142-145.
    QCOMPARE(line.mid(30, 6), "  ID: ");
    QCOMPARE(line.mid(60, 10), "  Genere: ");
    QCOMPARE(line.mid(94, 11), "  Editore: ");
    QCOMPARE(line.mid(129, 8), "  Anno: ");
    QCOMPARE(line.mid(137, 4), "1968");
    QCOMPARE(line.mid(141, 4), QStringLiteral("  \u20AC "));
    QCOMPARE(line.mid(145), "45,00");
}

void TestSearchLists::listOrder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("letters whatever their case") << "abc"
                                                 << "ABD";
    QTest::newRow("capitals and small letters mixed") << "Dama"
                                                      << "dAMe";
    QTest::newRow("a beginning before the longer line") << "Scacchi"
                                                        << "scacchi cinesi";
    QTest::newRow("digits before letters") << "7 Wonders"
                                           << "Azul";
    // "_" comes after "z" because a-z are compared as A-Z: "Z" (0x5A) comes before "_" (0x5F).
    QTest::newRow("underscore after the letters") << "Zz"
                                                  << "_a";
    QTest::newRow("accented letters after Z, by their code") << "Zoo" << QString::fromUtf8("Èra");
    QTest::newRow("accented capital before accented small")
        << QString::fromUtf8("È") << QString::fromUtf8("è");
    // The euro sign is 0x80 in the code page, but it sorts by its code U+20AC, after ÿ (U+00FF).
    QTest::newRow("euro sign after the Latin-1 letters") << QString::fromUtf8("ÿ") << Euro;
}

void TestSearchLists::listOrder()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    // Less one way and not the other, so only strictly ordered pairs belong in the rows. Lines
    // that differ only in case would fail this.
    QVERIFY(listLineLess(first, second));
    QVERIFY(!listLineLess(second, first));
    // A list sorts the two the same way, whichever comes first in the archive.
    for (const QStringList& given : {QStringList{first, second}, QStringList{second, first}}) {
        ListLines list = listOf(given);
        list.sort();
        QCOMPARE(textsOf(list), (QStringList{first, second}));
    }
}

void TestSearchLists::sortedList_data()
{
    QTest::addColumn<QStringList>("given"); // in archive order
    QTest::addColumn<QStringList>("sorted");

    const QString euro = Euro;
    const QString e = QString::fromUtf8("é");
    const QString nul(1, QChar(0));
    // Sorted by code: E and z (compared as Z), ~ (0x7E), é (U+00E9), then € (U+20AC).
    QTest::newRow("ASCII, accented letters, then the euro sign")
        << QStringList{euro, e, "z", "E", "~"} << QStringList{"E", "z", "~", e, euro};
    QTest::newRow("code page characters after 0xFF by their code")
        << QStringList{QString::fromUtf8("™"), QString::fromUtf8("Œ"), QString::fromUtf8("ÿ"),
                       QString::fromUtf8("‚"), euro}
        << QStringList{QString::fromUtf8("ÿ"), QString::fromUtf8("Œ"), QString::fromUtf8("‚"), euro,
                       QString::fromUtf8("™")};
    QTest::newRow("a hole of the code page by its own code")
        << QStringList{euro, QString(1, QChar(0xA0)), QString(1, QChar(0x81)), "\x7F"}
        << QStringList{"\x7F", QString(1, QChar(0x81)), QString(1, QChar(0xA0)), euro};
    QTest::newRow("signs between and after the letters")
        << QStringList{"{", "`", "_", "[", "z", "A"} << QStringList{"A", "z", "[", "_", "`", "{"};
    QTest::newRow("a beginning before the longer line, shorter than eight")
        << QStringList{"Go\t", "Go", "Go" + nul, "G"} << QStringList{"G", "Go", "Go" + nul, "Go\t"};
    QTest::newRow("a beginning before the longer line, longer than eight")
        << QStringList{"Scacchi cinesi 2", "scacchi cinesi", "Scacchi cinesi  "}
        << QStringList{"scacchi cinesi", "Scacchi cinesi  ", "Scacchi cinesi 2"};
    QTest::newRow("lines that differ only in case keep the archive order")
        << QStringList{"dama", "DAMA", "Dama", "Azul", "dAMA"}
        << QStringList{"Azul", "dama", "DAMA", "Dama", "dAMA"};
    QTest::newRow("a long shared beginning, then accents")
        << QStringList{"Regno dei Draghi " + euro, "regno dei draghi " + e, "REGNO DEI DRAGHI Z"}
        << QStringList{"REGNO DEI DRAGHI Z", "regno dei draghi " + e, "Regno dei Draghi " + euro};
    // The empty line first, then the blank (0x20) before "a".
    QTest::newRow("empty lines first") << QStringList{"a", "", " "} << QStringList{"", " ", "a"};
    QTest::newRow("no lines") << QStringList{} << QStringList{};
}

void TestSearchLists::sortedList()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, sorted);
    ListLines list = listOf(given);
    list.sort();
    QCOMPARE(textsOf(list), sorted);
}

// Every character the code page holds, alone and after a letter in both cases, takes the place
// the list order gives it.
void TestSearchLists::everyCharacterSortsByTheListOrder()
{
    // Every byte from 0 to 255 goes through the code page and gives three lines: alone, after a
    // small q, and between a capital Q and x. That makes 768 lines.
    QStringList texts;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const QString c = platform::fromWindows1252(&byte, 1);
        texts << c << "q" + c << "Q" + c + "x";
    }
    ListLines list = listOf(texts);
    list.sort();
    const QStringList sorted = textsOf(list);
    QCOMPARE(sorted.size(), texts.size());
    // Checking neighbours is enough: in a strict weak order, no pair of neighbours out of order
    // means the whole list is sorted.
    for (qsizetype i = 1; i < sorted.size(); ++i)
        QVERIFY2(!listLineLess(sorted[i], sorted[i - 1]), qPrintable(QString::number(i)));
}

void TestSearchLists::sortingBlockByBlockGivesTheSameList_data()
{
    QTest::addColumn<int>("linesPerBlock");
    // Sizes around the 500 records: a single line per block, small blocks, and one block just
    // short of, equal to or beyond the whole list.
    for (int lines : {1, 2, 3, 7, 64, 499, 500, 501})
        QTest::addRow("%d lines a block", lines) << lines;
}

// A list sorted block by block while it is built, then merged, is the list sorted in one go, line
// for line: lines equal in the order (the same but for the case of a-z) keep the archive's order
// across blocks too.
void TestSearchLists::sortingBlockByBlockGivesTheSameList()
{
    QFETCH(int, linesPerBlock);
    // Seeded with the block size, so each row gets its own repeatable records.
    QRandomGenerator random(linesPerBlock);
    ListBuilder builder(500, linesPerBlock);
    ListLines inOneGo;
    for (int n = 0; n < 500; ++n) {
        const GameRecord record = randomListedGame(random);
        builder.append(record);
        inOneGo.append(record);
    }
    inOneGo.sort();
    const ListLines blockByBlock = builder.finish();
    QCOMPARE(textsOf(blockByBlock), textsOf(inOneGo));
    // finish() hands over its lines and leaves the builder empty.
    QVERIFY(builder.finish().isEmpty());
}

void TestSearchLists::sortingPutsLinesInListOrder()
{
    ListLines list = listOf(
        {"scacchi", "Dama", "SCACCHI", "_x", "Scacchi cinesi", "dama", QString::fromUtf8("Éra"), "Azul"});
    list.sort();
    const QStringList lines = textsOf(list);
    // Lines that differ only in the case of a-z are equal in the order: they stay together.
    QCOMPARE(lines.mid(0, 1), QStringList{"Azul"});
    // Sets, because the test does not fix the order between lines that differ only in case.
    QCOMPARE(QSet<QString>(lines.begin() + 1, lines.begin() + 3), (QSet<QString>{"Dama", "dama"}));
    QCOMPARE(QSet<QString>(lines.begin() + 3, lines.begin() + 5), (QSet<QString>{"scacchi", "SCACCHI"}));
    // "Scacchi cinesi" follows the "scacchi" it begins with, "_x" comes after the letters, and É
    // comes after "_".
    QCOMPARE(lines.mid(5), (QStringList{"Scacchi cinesi", "_x", QString::fromUtf8("Éra")}));
}

void TestSearchLists::matching_data()
{
    QTest::addColumn<QList<FilterText>>("filters");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<int>("given");

    // The Collection's titles in list order. "Dama" is the record stored with blanks, trimmed.
    const QStringList all = {QString::fromUtf8("Città perduta"),
                             "Dama",
                             "Il gioco degli SCACCHI",
                             "Monopoli",
                             "Risiko",
                             "Scacchi"};
    QTest::newRow("no filter lists every record") << QList<FilterText>{} << all << 0;
    // Filters made only of blanks or tabs are not counted as given and match everything.
    QTest::newRow("filters of blanks are not given")
        << QList<FilterText>{{GameField::name, "   "}, {GameField::notes, "\t"}} << all << 0;
    QTest::newRow("small letters find capitals") << QList<FilterText>{{GameField::name, "scacchi"}}
                                                 << QStringList{"Il gioco degli SCACCHI", "Scacchi"} << 1;
    QTest::newRow("capitals find small letters") << QList<FilterText>{{GameField::name, "PERDUTA"}}
                                                 << QStringList{QString::fromUtf8("Città perduta")} << 1;
    // Only a-z are folded, so "À" does not find "à".
    QTest::newRow("an accented capital does not find the small letter")
        << QList<FilterText>{{GameField::name, QString::fromUtf8("CITTÀ")}} << QStringList{} << 1;
    QTest::newRow("an accented small letter finds itself")
        << QList<FilterText>{{GameField::name, QString::fromUtf8("ciTTà")}}
        << QStringList{QString::fromUtf8("Città perduta")} << 1;
    // "è" does not find the "È" of "Èdizione".
    QTest::newRow("accented capital matched exactly")
        << QList<FilterText>{{GameField::notes, QString::fromUtf8("èdizione")}} << QStringList{} << 1;
    QTest::newRow("a blank after the word misses a field ending in it")
        << QList<FilterText>{{GameField::publisher, "negro "}} << QStringList{} << 1;
    QTest::newRow("the same word without the blank")
        << QList<FilterText>{{GameField::publisher, "negro"}}
        << QStringList{QString::fromUtf8("Città perduta"), "Dama", "Scacchi"} << 1;
    // Dama's leading tab and blank are trimmed off too, so " dal" fails at the start of the field.
    QTest::newRow("a blank before the word misses a field starting with it")
        << QList<FilterText>{{GameField::publisher, " dal"}} << QStringList{} << 1;
    // The blank in " giochi" matches the blank inside "Editrice Giochi".
    QTest::newRow("a blank before the word inside the field")
        << QList<FilterText>{{GameField::publisher, " giochi"}} << QStringList{"Monopoli", "Risiko"} << 1;
    QTest::newRow("every given filter must match")
        << QList<FilterText>{{GameField::publisher, "editrice"}, {GameField::year, "1968"}}
        << QStringList{"Risiko"} << 2;
    QTest::newRow("one of two filters missing")
        << QList<FilterText>{{GameField::publisher, "dal negro"}, {GameField::year, "1990"}} << QStringList{}
        << 2;
    QTest::newRow("the euro sign") << QList<FilterText>{{GameField::notes, QString::fromUtf8("30 €")}}
                                   << QStringList{QString::fromUtf8("Città perduta")} << 1;
    QTest::newRow("markup characters")
        << QList<FilterText>{{GameField::boxContents, "<DADI> &"}} << QStringList{"Monopoli"} << 1;
    // A 300-character key can match no field, but it must not make the scan fail.
    QTest::newRow("a key longer than any field")
        << QList<FilterText>{{GameField::name, QString(300, 'a')}} << QStringList{} << 1;
    QTest::newRow("a character no record can hold")
        << QList<FilterText>{{GameField::name, QString::fromUtf8("Scacchi→")}} << QStringList{} << 1;
    QTest::newRow("the country filter reads the country of origin")
        << QList<FilterText>{{GameField::countryOfOrigin, "ital"}} << QStringList{"Risiko"} << 1;
}

void TestSearchLists::matching()
{
    QFETCH(QList<FilterText>, filters);
    QFETCH(QStringList, listed);
    QFETCH(int, given);
    ScratchArchive scratch;
    QByteArray bytes;
    // Records are written one at a time through archiveBytes and joined into a single file.
    for (const GameRecord& record : Collection)
        bytes += archiveBytes({record});
    QVERIFY(writeArchive(scratch.path(), bytes));

    const RecordFilter filter(std::vector<FilterText>(filters.begin(), filters.end()));
    const ListScan scan = scanArchive(scratch.path(), [&](const GameRecord& r) { return filter.matches(r); });

    QVERIFY(!scan.failed);
    QCOMPARE(filter.givenCount(), given);
    // scan.lines comes back sorted, so titles are compared in list order.
    QCOMPARE(titles(scan.lines), listed);
}

void TestSearchLists::find_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("keys"); // typed one after the other
    QTest::addColumn<QList<int>>("rows");  // selected after each

    // 0 Azul, 1 Dama cinese, 2 Dama inglese, 3 Go, 4 Scacchi e dama, 5 Perù? € 5
    QTest::newRow("a new key from the top") << 3 << QStringList{"dama"} << QList<int>{1};
    // Searching from row 2, AZUL finds row 0: the search starts at the top, and case is ignored.
    QTest::newRow("the first line is tested first") << 2 << QStringList{"AZUL"} << QList<int>{0};
    QTest::newRow("the same key moves on and wraps")
        << -1 << QStringList{"dama", "Dama", "DAMA", "dama"} << QList<int>{1, 2, 4, 1};
    QTest::newRow("a new key starts again from the top")
        << -1 << QStringList{"dama", "dama", "go", "a"} << QList<int>{1, 2, 3, 0};
    QTest::newRow("a key held only by the selected line stays on it")
        << 3 << QStringList{"go", "go"} << QList<int>{3, 3};
    QTest::newRow("an empty key selects the first line when none is")
        << -1 << QStringList{""} << QList<int>{0};
    QTest::newRow("an empty key moves nothing") << 2 << QStringList{"", ""} << QList<int>{2, 2};
    QTest::newRow("a key nobody holds moves nothing") << 4 << QStringList{"risiko"} << QList<int>{4};
    QTest::newRow("a key longer than any line") << 1 << QStringList{QString(400, 'a')} << QList<int>{1};
    QTest::newRow("accented letters and the euro sign as typed")
        << 0 << QStringList{QString::fromUtf8("PERù? €")} << QList<int>{5};
    QTest::newRow("an accented capital does not find the small letter")
        << 0 << QStringList{QString::fromUtf8("PERÙ")} << QList<int>{0};
    QTest::newRow("a character no line can hold is not taken for '?'")
        << 2 << QStringList{QString::fromUtf8("perù→"), QString::fromUtf8("perù😀")} << QList<int>{2, 2};
}

void TestSearchLists::find()
{
    QFETCH(int, selected);
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, rows);
    const ListLines lines = listOf(
        {"Azul", "Dama cinese", "Dama inglese", "Go", "Scacchi e dama", QString::fromUtf8("Perù? € 5")});
    // A single ListFind serves the whole sequence, which is how it tells a repeated key from a new
    // one.
    ListFind finder;
    QList<int> selections;
    for (const QString& key : keys) {
        selected = finder.next(lines, selected, key);
        selections.append(selected);
    }
    QCOMPARE(selections, rows);
}

void TestSearchLists::forSale_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("listed");
    QTest::newRow("marked for sale") << QString::fromUtf8("Sì") << true;
    // Only "No", after trimming, keeps a record out: "" and "no" are listed, and " No " is not.
    QTest::newRow("marked not for sale") << "No" << false;
    QTest::newRow("empty mark") << "" << true;
    QTest::newRow("any other text") << "no" << true;
    QTest::newRow("blanks round No") << " No " << false;
}

void TestSearchLists::forSale()
{
    QFETCH(QString, mark);
    QFETCH(bool, listed);
    QCOMPARE(listedForSale(gameRecord({{"forSale", mark}})), listed);
}

void TestSearchLists::scanReadsWholeRecordsOnly()
{
    ScratchArchive scratch;
    QVERIFY(writeArchive(scratch.path(),
                         archiveBytes({gameRecord({{"name", "Uno"}}), gameRecord({{"name", "Due"}})}) +
                             QByteArray(100, 'Z')));
    const ListScan scan = scanArchive(scratch.path(), [](const GameRecord&) { return true; });
    QVERIFY(!scan.failed);
    // The lines are sorted, so Due comes before Uno.
    QCOMPARE(titles(scan.lines), (QStringList{"Due", "Uno"}));
}

void TestSearchLists::scanOfAMissingArchiveCreatesItEmpty()
{
    ScratchArchive scratch;
    const ListScan scan = scanArchive(scratch.path(), [](const GameRecord&) { return true; });
    QVERIFY(!scan.failed);
    QVERIFY(scan.lines.isEmpty());
    // The missing file is created empty, and the scan does not count this as a failure.
    QCOMPARE(QFileInfo(scratch.path()).size(), 0);
}

void TestSearchLists::scanThatFailsKeepsWhatItRead()
{
    ScratchArchive scratch;
    QByteArray bytes;
    for (int n = 0; n < 600; ++n)
        bytes +=
            archiveBytes({gameRecord({{"name", QStringLiteral("Gioco %1").arg(n, 3, 10, QChar(u'0'))}})});
    QVERIFY(writeArchive(scratch.path(), bytes));

    // Another program cuts the file short while it is being read: the records after the first
    // read-ahead can no longer be read.
    int seen = 0;
    const ListScan scan = scanArchive(scratch.path(), [&](const GameRecord&) {
        // While the first record is matched, the file is cut to 10 records. The scan then reports
        // failed but keeps the lines it already has.
        if (seen++ == 0)
            QFile::resize(scratch.path(), 10 * RecordSize);
        return true;
    });
    QVERIFY(scan.failed);
    QVERIFY(scan.lines.size() > 0 && scan.lines.size() < 600);
    QCOMPARE(scan.lines.at(0).left(9), "Gioco 000");

    // A directory cannot be read as an archive, so the scan fails with no lines.
    const ListScan unusable = scanArchive(scratch.dir.path(), [](const GameRecord&) { return true; });
    QVERIFY(unusable.failed);
    QVERIFY(unusable.lines.isEmpty());
}

// A large archive is read in two halves at once: the list is the one a single reading from the
// first record to the last gives, lines equal in the order in file order across the halves too.
void TestSearchLists::largeArchiveGivesTheListOfOneReading_data()
{
    QTest::addColumn<QString>("idCode");
    QTest::newRow("every record") << QString();
    QTest::newRow("one filter") << QStringLiteral("a1");
}

void TestSearchLists::largeArchiveGivesTheListOfOneReading()
{
    QFETCH(QString, idCode);
    QRandomGenerator random(29);
    QByteArray bytes;
    ListLines inOneReading;
    const RecordFilter filter(std::vector<FilterText>{{GameField::idCode, idCode}});
    for (int n = 0; n < 6001; ++n) {
        const GameRecord record = randomListedGame(random);
        // The records are written as their raw struct bytes.
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
        if (filter.matches(record))
            inOneReading.append(record);
    }
    inOneReading.sort();
    ScratchArchive scratch;
    QVERIFY(writeArchive(scratch.path(), bytes));
    const ListScan scan = scanArchive(scratch.path(), [&](const GameRecord& r) { return filter.matches(r); });
    QVERIFY(!scan.failed);
    // More than 1000 lines must pass the filter, so that the comparison covers a real list.
    QVERIFY(scan.lines.size() > 1000);
    QCOMPARE(textsOf(scan.lines), textsOf(inOneReading));
}

// Another workstation deletes the first game of a large archive. A search that starts while
// the new archive is written waits for it, then reads both halves from the new archive alone.
void TestSearchLists::largeArchiveSearchedWhileAnotherWorkstationDeletes()
{
    constexpr int Count = 5000;
    ScratchArchive scratch;
    QByteArray bytes;
    for (int n = 1; n <= Count; ++n)
        bytes +=
            archiveBytes({gameRecord({{"name", QStringLiteral("Gioco %1").arg(n, 4, 10, QChar(u'0'))}})});
    QVERIFY(writeArchive(scratch.path(), bytes));
    const QString stopped = scratch.path(QStringLiteral("fermo"));
    const QString waiting = scratch.path(QStringLiteral("in-attesa"));
    // Polls every 2 ms up to 5000 times, about ten seconds, and returns whether the file has
    // appeared.
    const auto waitFor = [](const QString& file) {
        for (int tries = 0; tries < 5000 && !QFileInfo::exists(file); ++tries)
            QThread::msleep(2);
        return QFileInfo::exists(file);
    };
    const auto touch = [](const QString& file) {
        QFile created(file);
        return created.open(QIODevice::WriteOnly);
    };

    // The child process deletes the first record as another workstation would, so the archive lock
    // is held by another process.
    const pid_t deleting = ::fork();
    if (deleting == 0) {
        ScriptedSteps steps;
        steps.onStep = [&](std::string_view step) {
            // At this step the child signals with "fermo" that the new archive is written, then
            // waits for the scan to show that it is waiting on the lock.
            if (step == "nuovo archivio scritto") {
                touch(stopped);
                waitFor(waiting);
            }
        };
        GameArchive owner(scratch.path(), scratch.path(QStringLiteral("Foto_Gioco")),
                          QStringLiteral("Giochi"));
        owner.setChangeSteps(&steps);
        // Deletes position 1, passing that record's bytes. The child's exit status carries whether
        // the deletion succeeded.
        const bool deleted =
            owner.deleteRecord(1, bytes.first(qsizetype(RecordSize))).outcome == DeletionOutcome::Deleted;
        ::_exit(deleted ? 0 : 1);
    }
    QVERIFY(waitFor(stopped));
    // Called when the scan starts or stops waiting for the lock. Creating "in-attesa" lets the
    // child finish the deletion while the scan waits.
    ArchiveFile::setLockWaitObserver([&](bool nowWaiting) {
        if (nowWaiting)
            touch(waiting);
    });
    const ListScan scan = scanArchive(scratch.path(), [](const GameRecord&) { return true; });
    // Cleared so that later scans do not report to a file of this test.
    ArchiveFile::setLockWaitObserver({});
    int status = 0;
    ::waitpid(deleting, &status, 0);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY2(QFileInfo::exists(waiting), "the search did not wait for the deletion");
    QVERIFY(!scan.failed);
    // Only the new archive was read: 4999 lines, from "Gioco 0002" to "Gioco 5000".
    QCOMPARE(scan.lines.size(), Count - 1);
    for (int n = 2; n <= Count; ++n) {
        // The blank after the number stops "Gioco 0002" from also matching a longer title such as
        // "Gioco 00020".
        if (!scan.lines.at(n - 2).startsWith(QStringLiteral("Gioco %1 ").arg(n, 4, 10, QChar(u'0'))))
            QFAIL(qPrintable(scan.lines.at(n - 2)));
    }
}

void TestSearchLists::answeringRecordsKeepTheLastAndTheLastMarked()
{
    ScratchArchive scratch;
    const GameRecord forSale =
        listedGame("Dama", "D-1", "Classico", "Dal Negro", "1980", "5,00", QString::fromUtf8("Sì"));
    const GameRecord unmarked = listedGame("Dama", "D-1", "Classico", "Dal Negro", "1980", "5,00", "");
    const GameRecord other = listedGame("Go", "G-1", "Astratto", "Nessuno", "1950", "");
    // Positions: 1 is the marked Dama, 2 is Go, 3 is the unmarked Dama with the same line, and 4
    // is Go.
    QVERIFY(writeArchive(scratch.path(), archiveBytes({forSale, other, unmarked, other})));

    // The selected line may come with blanks round it.
    const AnsweringRecords answering =
        findAnsweringRecords(scratch.path(), QStringLiteral(" ") + brivanto::listLine(forSale) + "\t");
    QVERIFY(answering.last && answering.lastMarked);
    // The last record with the line is position 3, and the last marked one is position 1.
    QCOMPARE(answering.last->position, 3);
    QCOMPARE(answering.lastMarked->position, 1);

    // "Dama" alone is not a whole list line, so neither record is found.
    const AnsweringRecords none = findAnsweringRecords(scratch.path(), QStringLiteral("Dama"));
    QVERIFY(!none.last && !none.lastMarked);
}

// In a large archive, read in two halves at once, the answers may lie in either half.
void TestSearchLists::answeringRecordsOfALargeArchive_data()
{
    QTest::addColumn<int>("marked");
    QTest::addColumn<int>("unmarked");
    QTest::addColumn<int>("last");
    // Every other position among the 5000 holds Go, so only these two share the line, and the last
    // answer is whichever comes later.
    QTest::newRow("both in the first half") << 10 << 20 << 20;
    QTest::newRow("marked in the first half, unmarked in the second") << 10 << 4000 << 4000;
    QTest::newRow("unmarked in the first half, marked in the second") << 4500 << 100 << 4500;
    QTest::newRow("both in the second half") << 4999 << 3000 << 4999;
}

void TestSearchLists::answeringRecordsOfALargeArchive()
{
    QFETCH(int, marked);
    QFETCH(int, unmarked);
    QFETCH(int, last);
    const GameRecord forSale =
        listedGame("Dama", "D-1", "Classico", "Dal Negro", "1980", "5,00", QString::fromUtf8("Sì"));
    const GameRecord plain = listedGame("Dama", "D-1", "Classico", "Dal Negro", "1980", "5,00", "");
    const GameRecord other = listedGame("Go", "G-1", "Astratto", "Nessuno", "1950", "");
    QByteArray bytes;
    for (int position = 1; position <= 5000; ++position) {
        const GameRecord& record = position == marked ? forSale : position == unmarked ? plain : other;
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    ScratchArchive scratch;
    QVERIFY(writeArchive(scratch.path(), bytes));

    const AnsweringRecords answering = findAnsweringRecords(scratch.path(), brivanto::listLine(forSale));
    QVERIFY(answering.last && answering.lastMarked);
    QCOMPARE(answering.last->position, last);
    QCOMPARE(answering.lastMarked->position, marked);
}

// The archive holds one record per title, all else alike; the line looked for is the list line of
// the record titled `wanted`, with `replace` put in place of its '?' when given. Answering is the
// position of the last record whose line is that line, 0 for none.
void TestSearchLists::answeringRecordsMatchTheWholeLine_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<int>("answering");

    const QString longTitle = QString::fromUtf8("Il grande gioco delle città perdute");
    QTest::newRow("a title that begins another one's") << QStringList{"Dama", "Dama cinese"} << "Dama"
                                                       << "" << 1;
    QTest::newRow("a title that another one's begins") << QStringList{"Dama cinese", "Dama"} << "Dama"
                                                       << "" << 2;
    QTest::newRow("an empty title") << QStringList{"Dama", "", "Go"} << ""
                                    << "" << 2;
    QTest::newRow("titles alike in their first 30 characters")
        << QStringList{longTitle, longTitle.left(30) + "x", "Go"} << longTitle << "" << 2;
    QTest::newRow("accented letters")
        << QStringList{QString::fromUtf8("Città"), "Citta"} << QString::fromUtf8("Città") << "" << 1;
    QTest::newRow("a character the archive cannot hold")
        << QStringList{"Dama?"} << "Dama?" << QString(QChar(0x0100)) << 0;
}

void TestSearchLists::answeringRecordsMatchTheWholeLine()
{
    QFETCH(QStringList, titles);
    QFETCH(QString, wanted);
    QFETCH(QString, replace);
    QFETCH(int, answering);
    const auto game = [](const QString& title) {
        return listedGame(title, "D-1", "Classico", "Dal Negro", "1980", "5,00");
    };
    QByteArray bytes;
    for (const QString& title : titles) {
        const GameRecord record = game(title);
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    ScratchArchive scratch;
    QVERIFY(writeArchive(scratch.path(), bytes));
    QString line = brivanto::listLine(game(wanted));
    if (!replace.isEmpty())
        line.replace(u'?', replace);

    const AnsweringRecords found = findAnsweringRecords(scratch.path(), line);
    // 0 stands for no answering record.
    QCOMPARE(found.last ? found.last->position : 0, answering);
}

void TestSearchLists::answeringOnAnUnusableArchiveThrows()
{
    ScratchArchive scratch;
    // A directory made at the archive's path makes the archive unusable, so findAnsweringRecords
    // throws.
    QVERIFY(QDir().mkpath(scratch.path()));
    QVERIFY_THROWS_EXCEPTION(ArchiveError, findAnsweringRecords(scratch.path(), QStringLiteral("Dama")));
}

// These tests need no GUI, so they run without a widget application.
QTEST_GUILESS_MAIN(TestSearchLists)
#include "tst_search_lists.moc"
