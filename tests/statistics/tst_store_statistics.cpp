// What the store beside an archive adds to the statistics, without a window: a game's value on a
// day, the months of the value over time, prices paid against values, the games lent now and the
// years of acquisition, each counted only on the record its rows still belong to.
#include "report/PreparedReport.h"
#include "statistics/CollectionStatistics.h"
#include "statistics/StatisticsPage.h"
#include "statistics/StatisticsReading.h"
#include "statistics/StatisticsTable.h"
#include "statistics/StoreStatistics.h"
#include "statistics/ValueOverTime.h"
#include "storage/ArchiveStore.h"
#include "storage/GameArchive.h"
#include "storage/ProgramFolder.h"

#include "tests/statistics/StatisticsFixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace brivanto;
using namespace brivanto::statistics;

Q_DECLARE_METATYPE(QList<brivanto::ValueEntry>)

namespace {

const QDate Today(2026, 12, 13);

QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy"));
}

// "03/01/2025=1000;20/06/2025=1500": value entries, oldest first.
QList<ValueEntry> entries(const char* text)
{
    QList<ValueEntry> values;
    for (const QString& entry : QString::fromLatin1(text).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char('='));
        values.append({QDate::fromString(parts[0], QStringLiteral("dd/MM/yyyy")), parts[1].toLongLong()});
    }
    return values;
}

struct Stored
{
    GameRecord record;
    std::optional<StoredGame> rows; // nothing: no rows in the store
};

// A game with a market value on its card, and its rows anchored to it.
Stored storedGame(const QString& name, const QString& value, Purchase purchase, const char* values,
                  bool lent = false)
{
    Stored game{::game({{"name", name}, {"idCode", name.left(3)}, {"marketValue", value}}), StoredGame{}};
    game.rows->anchor = GameAnchor::of(game.record);
    game.rows->purchase = purchase;
    game.rows->values = entries(values);
    game.rows->lentNow = lent;
    return game;
}

Purchase bought(std::optional<std::int64_t> cents, const char* on = "")
{
    return {cents, day(on), {}};
}

// The statistics of `games` at positions 1, 2..., with their rows, read on `Today`. Half of them
// are read as a second half and joined, as a large archive is.
std::unique_ptr<CollectionStatistics> statisticsOf(const std::vector<Stored>& games, int firstOfSecondHalf = 0)
{
    QList<StoredGame> rows;
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (games[i].rows) {
            rows.append(*games[i].rows);
            rows.back().position = int(i) + 1;
        }
    }
    static StoreRows store;
    store = StoreRows(rows, int(games.size()));
    auto first = std::make_unique<CollectionStatistics>(Today.year());
    auto second = std::make_unique<CollectionStatistics>(Today.year());
    first->countStore(store, Today);
    second->countStore(store, Today);
    for (std::size_t i = 0; i < games.size(); ++i)
        (firstOfSecondHalf > 0 && int(i) + 1 >= firstOfSecondHalf ? *second : *first).add(games[i].record, int(i) + 1);
    first->absorb(std::move(*second));
    first->finish(nullptr);
    return first;
}

// "label=games:cents" for each group of a chart.
QStringList groupsOf(const CollectionStatistics& statistics, ChartId chart)
{
    QStringList shown;
    for (const ChartGroup& group : statistics.groups(chart))
        shown.append(group.label + QStringLiteral("=%1:%2").arg(group.totals.games).arg(qulonglong(group.totals.value)));
    return shown;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Stored>)

class TestStoreStatistics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueOnADayIsTheLatestEntryOnOrBeforeIt_data()
    {
        QTest::addColumn<QList<ValueEntry>>("values");
        QTest::addColumn<QDate>("on");
        QTest::addColumn<qlonglong>("cents"); // -1: nothing
        const QList<ValueEntry> three = entries("10/03/2025=1000;10/03/2026=1500;01/07/2026=900");
        QTest::newRow("before the first: the first") << three << day("01/01/2020") << 1000LL;
        QTest::newRow("the first entry's day") << three << day("10/03/2025") << 1000LL;
        QTest::newRow("the day before the second") << three << day("09/03/2026") << 1000LL;
        QTest::newRow("the second entry's day") << three << day("10/03/2026") << 1500LL;
        QTest::newRow("between the second and third") << three << day("30/06/2026") << 1500LL;
        QTest::newRow("after the last") << three << day("31/12/2030") << 900LL;
        QTest::newRow("no entries") << QList<ValueEntry>{} << day("31/12/2030") << -1LL;
    }
    void valueOnADayIsTheLatestEntryOnOrBeforeIt()
    {
        QFETCH(QList<ValueEntry>, values);
        QFETCH(QDate, on);
        QFETCH(qlonglong, cents);
        const std::optional<std::int64_t> value = valueOn(values, on);
        QCOMPARE(value ? qlonglong(*value) : -1LL, cents);
    }

    void monthEndsAndNames_data()
    {
        QTest::addColumn<QDate>("inMonth");
        QTest::addColumn<QDate>("lastDay");
        QTest::addColumn<QString>("label");
        QTest::newRow("January") << day("01/01/2026") << day("31/01/2026") << QStringLiteral("gennaio 2026");
        QTest::newRow("February, leap year") << day("15/02/2024") << day("29/02/2024") << QStringLiteral("febbraio 2024");
        QTest::newRow("February") << day("28/02/2025") << day("28/02/2025") << QStringLiteral("febbraio 2025");
        QTest::newRow("April") << day("30/04/2026") << day("30/04/2026") << QStringLiteral("aprile 2026");
        QTest::newRow("December") << day("31/12/1999") << day("31/12/1999") << QStringLiteral("dicembre 1999");
    }
    void monthEndsAndNames()
    {
        QFETCH(QDate, inMonth);
        QFETCH(QDate, lastDay);
        QFETCH(QString, label);
        const int month = monthNumber(inMonth);
        QCOMPARE(lastDayOf(month), lastDay);
        QCOMPARE(monthLabel(month), label);
        QCOMPARE(monthNumber(lastDay.addDays(1)), month + 1); // the next month follows
    }

    void valueAtEachMonthEnd_data()
    {
        QTest::addColumn<QString>("start"); // the game's first month's day
        QTest::addColumn<QString>("values");
        QTest::addColumn<qlonglong>("cents"); // without entries
        QTest::addColumn<QStringList>("months"); // from October 2026 to December 2026
        QTest::newRow("acquired before its first value: counted at it from the start")
            << "05/10/2026" << "20/11/2026=5000" << 0LL << QStringList{"1:5000", "1:5000", "1:5000"};
        QTest::newRow("a change on the month's last day counts for that month")
            << "01/10/2026" << "01/10/2026=1000;31/10/2026=2000" << 0LL << QStringList{"1:2000", "1:2000", "1:2000"};
        QTest::newRow("a change on the next month's first day waits for it")
            << "01/10/2026" << "01/10/2026=1000;01/11/2026=2000" << 0LL << QStringList{"1:1000", "1:2000", "1:2000"};
        QTest::newRow("two changes in one month: the later")
            << "01/10/2026" << "01/10/2026=1000;03/11/2026=3000;25/11/2026=2500" << 0LL
            << QStringList{"1:1000", "1:2500", "1:2500"};
        QTest::newRow("entries before the start: the latest of them")
            << "15/11/2026" << "01/01/2020=100;01/06/2026=700" << 0LL << QStringList{"0:0", "1:700", "1:700"};
        QTest::newRow("an entry after the last month is not history yet")
            << "01/10/2026" << "01/10/2026=1000;02/01/2027=9000" << 0LL << QStringList{"1:1000", "1:1000", "1:1000"};
        QTest::newRow("no entries: the value on the card throughout")
            << "10/12/2026" << "" << 4200LL << QStringList{"0:0", "0:0", "1:4200"};
        QTest::newRow("started after the last month: not counted")
            << "01/01/2027" << "01/01/2027=100" << 0LL << QStringList{"0:0", "0:0", "0:0"};
    }
    void valueAtEachMonthEnd()
    {
        QFETCH(QString, start);
        QFETCH(QString, values);
        QFETCH(qlonglong, cents);
        QFETCH(QStringList, months);
        const QList<ValueEntry> list = entries(values.toLatin1().constData());
        const std::vector<GameInTime> games{
            {monthNumber(day(start.toLatin1().constData())), &list, std::int64_t(cents)}};
        const std::vector<MonthTotals> totals =
            monthTotals(games, monthNumber(day("01/10/2026")), monthNumber(day("01/12/2026")));
        QStringList shown;
        for (const MonthTotals& month : totals)
            shown << QStringLiteral("%1:%2").arg(month.games).arg(qulonglong(month.value));
        QCOMPARE(shown, months);
    }

    // The months of a collection: from the earliest start to this month, every game counted from
    // its acquisition, or its first value when it has no acquisition date; the games with neither
    // said apart; a row whose anchor no longer matches its record never counted.
    void collectionValueOverTime()
    {
        std::vector<Stored> games{
            storedGame(QStringLiteral("Alfa"), QStringLiteral("30,00"), bought(2000, "15/09/2026"),
                       "20/10/2026=2500;02/12/2026=3000"),
            storedGame(QStringLiteral("Beta"), QStringLiteral("12,50"), bought(std::nullopt),
                       "05/11/2026=1250"),
            Stored{game({{"name", QStringLiteral("Gamma")}, {"marketValue", QStringLiteral("99,00")}}), {}},
            storedGame(QStringLiteral("Delta"), QStringLiteral("1,00"), bought(100), ""),
        };
        // Delta's record was replaced by another game since: its rows are not its successor's.
        Stored detached = storedGame(QStringLiteral("Epsilon"), QStringLiteral("7,00"), bought(1, "01/01/2000"),
                                     "01/01/2000=700");
        games.push_back({game({{"name", QStringLiteral("Zeta")}, {"marketValue", QStringLiteral("5,00")}}),
                         detached.rows});
        for (const int secondHalf : {0, 3}) {
            const auto statistics = statisticsOf(games, secondHalf);
            QCOMPARE(groupsOf(*statistics, ChartId::ValueOverTime),
                     (QStringList{"settembre 2026=1:2500", "ottobre 2026=1:2500", "novembre 2026=2:3750",
                                  "dicembre 2026=2:4250"}));
            const StoreStatistics& store = *statistics->store();
            QCOMPARE(store.outOfTime(), 3); // Gamma and Zeta without rows, Delta without dates
            QVERIFY(store.lines().contains(QStringLiteral(
                "Senza data di acquisto n\u00E9 valori registrati (contati a parte): 3 giochi")));
            // The games of a month are those counted in it.
            QCOMPARE(statistics->positions(Selection::ofGroup(ChartId::ValueOverTime, 2)), (std::vector<int>{1, 2}));
        }
    }

    // Paid against value in cents, exactly: amounts whose sum a floating point would round.
    void paidAgainstValue_data()
    {
        QTest::addColumn<std::vector<Stored>>("games");
        QTest::addColumn<QStringList>("lines");
        using G = std::vector<Stored>;
        QTest::newRow("a gain")
            << G{storedGame("A", "0,10", bought(5), ""), storedGame("B", "0,20", bought(5), ""),
                 storedGame("C", "30000000,00", bought(std::nullopt), "")}
            << QStringList{"Pagato: 0,10 \u20AC per 2 giochi; valore oggi: 0,30 \u20AC",
                           "Guadagno: 0,20 \u20AC (+200,0 %)", "Senza prezzo pagato (contati a parte): 1 gioco"};
        QTest::newRow("a loss, and a price without a value set apart")
            << G{storedGame("A", "999999999,99", bought(100000000000LL), ""),
                 storedGame("B", "", bought(700), "")}
            << QStringList{"Pagato: 1.000.000.000,00 \u20AC per 1 gioco; valore oggi: 999.999.999,99 \u20AC",
                           "Perdita: 0,01 \u20AC (-0,0 %)",
                           "Con il prezzo pagato ma senza valore di mercato (contati a parte): 1 gioco"};
        QTest::newRow("even")
            << G{storedGame("A", "12,00", bought(1200), "")}
            << QStringList{"Pagato: 12,00 \u20AC per 1 gioco; valore oggi: 12,00 \u20AC",
                           "N\u00E9 guadagno n\u00E9 perdita"};
    }
    void paidAgainstValue()
    {
        QFETCH(std::vector<Stored>, games);
        QFETCH(QStringList, lines);
        const QStringList shown = statisticsOf(games)->store()->lines();
        for (const QString& line : lines)
            QVERIFY2(shown.contains(line), qPrintable(shown.join(QLatin1Char('\n'))));
    }

    // The games lent now, at their value on the card; rows lent of a game no longer there are not.
    void lentNow()
    {
        Stored moved = storedGame(QStringLiteral("Prestato altrove"), QStringLiteral("50,00"), {}, "", true);
        moved.record = game({{"name", QStringLiteral("Al suo posto")}, {"marketValue", QStringLiteral("80,00")}});
        const auto statistics = statisticsOf({
            storedGame(QStringLiteral("Uno"), QStringLiteral("10,05"), {}, "", true),
            storedGame(QStringLiteral("Due"), QStringLiteral("20,10"), {}, "", false),
            storedGame(QStringLiteral("Tre"), QStringLiteral("0,01"), {}, "", true),
            moved,
        });
        QCOMPARE(statistics->store()->lentGames(), 2);
        QCOMPARE(qulonglong(statistics->store()->lentValue()), 1006ULL);
        QCOMPARE(statistics->store()->lines().front(), QStringLiteral("In prestito: 2 giochi, valore 10,06 \u20AC"));
    }

    // The value by year of acquisition: each year's games at their value now, oldest year first,
    // every game without an acquisition date in "(non indicato)", which lists them all.
    void valueByYearOfAcquisition()
    {
        const auto statistics = statisticsOf({
            storedGame(QStringLiteral("A"), QStringLiteral("10,00"), bought(1, "31/12/2025"), ""),
            Stored{game({{"name", QStringLiteral("Senza righe")}, {"marketValue", QStringLiteral("1,00")}}), {}},
            storedGame(QStringLiteral("B"), QStringLiteral("5,00"), bought(1, "01/01/2019"), ""),
            storedGame(QStringLiteral("C"), QStringLiteral("2,50"), bought(std::nullopt), "01/01/2020=250"),
            storedGame(QStringLiteral("D"), QStringLiteral("7,50"), bought(1, "15/05/2025"), ""),
        });
        QCOMPARE(groupsOf(*statistics, ChartId::AcquisitionYear),
                 (QStringList{"2019=1:500", "2025=2:1750", "(non indicato)=2:350"}));
        QCOMPARE(statistics->positions(Selection::ofGroup(ChartId::AcquisitionYear, 1)), (std::vector<int>{1, 5}));
        QCOMPARE(statistics->positions(Selection::ofGroup(ChartId::AcquisitionYear, 2)), (std::vector<int>{2, 4}));
        const std::vector<TableRow> rows = chartRows(*statistics, ChartId::AcquisitionYear, Measure::Value);
        QCOMPARE(rows.back().kind, GroupKind::NotGiven);
    }

    // An archive on disk with its store beside it, as the statistics screen reads it: a game lent, a
    // purchase, a game whose rows an older copy of the program left on another game; then the
    // printed page of the value over time, which carries the store's lines. A store damaged
    // beyond reading is said, and the archive's figures still stand.
    void storeBesideTheArchive()
    {
        QTemporaryDir folder;
        setProgramFolderForTesting(folder.path());
        const QString path = folder.filePath(QStringLiteral("Giochi.gdt"));
        std::vector<GameRecord> records{
            game({{"name", QStringLiteral("Azul")}, {"idCode", QStringLiteral("A1")}, {"marketValue", QStringLiteral("40,00")}}),
            game({{"name", QStringLiteral("Brass")}, {"marketValue", QStringLiteral("12,50")}}),
            game({{"name", QStringLiteral("Carcassonne")}, {"marketValue", QStringLiteral("20,00")}}),
        };
        QVERIFY(writeGames(path, records));
        const GameArchive archive(path);
        archive.setPurchase(1, records[0], {3000, QDate(2025, 3, 10), QStringLiteral("Fiera")});
        archive.lend(2, records[1], {0, QStringLiteral("Marco"), QDate(2026, 12, 1), {}, {}, {}});
        archive.setPurchase(3, records[2], {1, QDate(2000, 1, 1), {}});
        records[2] = game({{"name", QStringLiteral("Cascadia")}, {"marketValue", QStringLiteral("99,00")}});
        QVERIFY(writeGames(path, records));

        const auto read = readStatistics(path, folder.filePath(QStringLiteral("Foto_Gioco")),
                                         QStringLiteral("Giochi"), {}, Today.year(), Today);
        QVERIFY(read && read->store());
        const QStringList lines = read->store()->lines();
        QCOMPARE(lines.mid(0, 3), (QStringList{"In prestito: 1 gioco, valore 12,50 \u20AC",
                                              "Pagato: 30,00 \u20AC per 1 gioco; valore oggi: 40,00 \u20AC",
                                              "Guadagno: 10,00 \u20AC (+33,3 %)"}));
        QCOMPARE(read->groups(ChartId::ValueOverTime).front().label, QStringLiteral("marzo 2025"));
        QCOMPARE(groupsOf(*read, ChartId::AcquisitionYear), (QStringList{"2025=1:4000", "(non indicato)=2:11150"}));

        report::Report report =
            makeStatisticsPage(*read, ChartId::ValueOverTime, Measure::Games,
                               {QStringLiteral("Giochi"), QStringLiteral("tutto l'archivio"), {}, {}});
        const report::PreparedReport& page = report.prepare();
        QStringList printed;
        for (const report::PlacedItem& item : page.pages.at(0).items) {
            if (item.kind == report::ObjectKind::Text)
                printed << item.lines.text().replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            QVERIFY(item.box.bottom() <= 10 + 277 + 0.01);
        }
        for (const QString& line : lines)
            QVERIFY2(printed.contains(line), qPrintable(line));

        QFile damaged(ArchiveStore::pathFor(path));
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        const auto again = readStatistics(path, folder.filePath(QStringLiteral("Foto_Gioco")),
                                          QStringLiteral("Giochi"), {}, Today.year(), Today);
        QVERIFY(again && again->store());
        QCOMPARE(again->figures().all.value, WideCents(15150));
        QVERIFY(again->store()->lines().front().contains(QStringLiteral("non si possono leggere")));
        setProgramFolderForTesting({});
    }

    // No store beside the archive: nothing said; one that cannot be read: said, the rest stands.
    void storeAbsentOrUnreadable()
    {
        const GameRecord record = game({{"name", QStringLiteral("A")}, {"marketValue", QStringLiteral("3,00")}});
        for (const StoreRows& rows : {StoreRows::absent(), StoreRows::unreadable()}) {
            CollectionStatistics statistics(Today.year());
            statistics.countStore(rows, Today);
            statistics.add(record, 1);
            statistics.finish(nullptr);
            QCOMPARE(statistics.figures().all.value, WideCents(300));
            const QStringList lines = statistics.store()->lines();
            if (rows.reading() == StoreRows::Reading::Absent)
                QVERIFY(lines.isEmpty());
            else
                QVERIFY(lines.size() == 1 && lines[0].contains(QStringLiteral("non si possono leggere")));
            QVERIFY(statistics.groups(ChartId::ValueOverTime).empty());
        }
    }
};

QTEST_GUILESS_MAIN(TestStoreStatistics)
#include "tst_store_statistics.moc"
