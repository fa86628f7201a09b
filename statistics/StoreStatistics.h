#pragma once

#include "statistics/CollectionStatistics.h"
#include "collection/StoreRows.h"

#include <QDate>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace brivanto::statistics {

// The games covered, as the store's figures need them: those with rows of their own one by one,
// the others only added up. Fed on the thread that reads their records, which keeps each record's
// anchor while the store is still being read elsewhere, and matches them once it is.
class StoreTally
{
public:
    struct Game
    {
        int position = 0;
        const StoredGame* rows = nullptr;
        std::uint64_t cents = 0; // the market value on the card now
        bool given = false;
        bool forSale = false;
    };

    void reserve(std::size_t records) { kept_.reserve(records); }
    // A record covered, kept until match().
    void keep(const GameRecord& record, int position, std::uint64_t cents, bool given, bool forSale);
    // Each record kept on its rows in `store`, where their anchor matches it.
    void match(const StoreRows& store);
    // The games of the records that follow this one's, read on another thread.
    void absorb(StoreTally&& later);

    const std::vector<Game>& games() const { return games_; }
    const Totals& withoutRows() const { return withoutRows_; }

private:
    // A record waiting for the store: what the figures need, and the two fields of its anchor as
    // they lie in the record.
    struct Kept
    {
        Game game;
        decltype(GameRecord::name) name;
        decltype(GameRecord::idCode) idCode;
    };
    std::vector<Kept> kept_;
    std::vector<Game> games_;
    Totals withoutRows_;
};

// "Pagato" against "Valore": the games with a price paid and a market value now.
struct PaidAgainstValue
{
    std::int64_t games = 0;
    WideCents paid = 0;
    WideCents value = 0;
    std::int64_t withoutPrice = 0;   // counted apart
    std::int64_t paidWithoutValue = 0; // a price paid but no market value: nothing to compare
};

// What the store adds to the statistics of the games covered: the games lent now, what they cost
// against what they are worth, the collection's value month by month, and its value by year of
// acquisition. Sums in cents, exactly.
class StoreStatistics
{
public:
    // `today` closes the last month.
    StoreStatistics(StoreRows::Reading reading, const StoreTally& tally, QDate today);

    StoreRows::Reading reading() const { return reading_; }
    std::int64_t lentGames() const { return lentGames_; }
    WideCents lentValue() const { return lentValue_; }
    const PaidAgainstValue& paid() const { return paid_; }
    // Games left out of the value over time: no acquisition date and no value recorded.
    std::int64_t outOfTime() const { return outOfTime_; }
    // Games acquired after this month.
    std::int64_t acquiredLater() const { return acquiredLater_; }

    // The months, oldest first, one group each ("marzo 2026"); the years of acquisition, oldest
    // first, then "(non indicato)".
    const std::vector<ChartGroup>& groups(ChartId chart) const;
    // The positions of a group's games, in file order; `covered` are those of every game covered.
    std::vector<int> positions(ChartId chart, int group, const std::vector<int>& covered) const;

    // The lines the screen and the printed page show: none when there is no store yet.
    QStringList lines() const;

private:
    StoreRows::Reading reading_;
    std::int64_t lentGames_ = 0;
    WideCents lentValue_ = 0;
    PaidAgainstValue paid_;
    std::int64_t outOfTime_ = 0;
    std::int64_t acquiredLater_ = 0;
    int firstMonth_ = 0;
    std::vector<ChartGroup> months_;
    std::vector<ChartGroup> years_;
    std::vector<int> yearOfGroup_;
    struct Counted
    {
        int position;
        int firstMonth; // 0: not in the months
        int year;       // of acquisition; 0: not given
    };
    std::vector<Counted> counted_; // the games with rows, in file order
};

} // namespace brivanto::statistics
