/*
 * Gathers, on the threads that read the records, what the store's figures need. StoreTally keeps
 * each covered record's anchor fields (name and idCode) until the store has been read. match()
 * then looks each record up: games with rows are kept one by one, and the rest are only summed.
 * absorb() appends a later thread's tally after this one, keeping file order. StoreStatistics then
 * walks the matched games once. It counts games lent now, price paid against value, years of
 * acquisition and starting months, then builds the month groups and the year groups, which
 * positions() maps back to file positions.
 */
#include "statistics/StoreStatistics.h"

#include "statistics/ValueOverTime.h"

#include <algorithm>
#include <map>

namespace brivanto::statistics {

void StoreTally::keep(const GameRecord& record, int position, std::uint64_t cents, bool given, bool forSale)
{
    // The rows pointer stays null until match().
    kept_.push_back({{position, nullptr, cents, given, forSale}, record.name, record.idCode});
}

void StoreTally::match(const StoreRows& store)
{
    // A record rebuilt from its anchor's fields, the rest left empty: all an anchor reads.
    GameRecord anchorOnly{};
    games_.reserve(games_.size() + kept_.size());
    for (const Kept& kept : kept_) {
        const Game& game = kept.game;
        anchorOnly.name = kept.name;
        anchorOnly.idCode = kept.idCode;
        // Found rows keep the game one by one, in kept_ order. Without rows, the game adds the
        // same totals totalsOf builds for a matched game to withoutRows_.
        if (const StoredGame* rows = store.of(anchorOnly, game.position))
            games_.push_back({game.position, rows, game.cents, game.given, game.forSale});
        else
            withoutRows_.add({1, game.forSale ? 1 : 0, game.given ? 0 : 1, game.cents,
                              game.forSale ? game.cents : 0});
    }
    // Emptied so that a second match() does not add the same records again.
    kept_ = {};
}

void StoreTally::absorb(StoreTally&& later)
{
    // This tally's entries come first, so absorbing the tallies in record order keeps file order.
    // Records not yet matched wait in kept_ for match().
    kept_.insert(kept_.end(), later.kept_.begin(), later.kept_.end());
    games_.insert(games_.end(), later.games_.begin(), later.games_.end());
    withoutRows_.add(later.withoutRows_);
}

namespace {

// When a game joined the collection as far as its value goes: its acquisition, else its first
// value recorded.
QDate startOf(const StoredGame& rows)
{
    // Falls back to the date of the first entry in values, and returns an invalid date when there
    // are none.
    if (rows.purchase.acquiredOn.isValid())
        return rows.purchase.acquiredOn;
    return rows.values.isEmpty() ? QDate() : rows.values.front().date;
}

Totals totalsOf(const StoreTally::Game& game)
{
    return {1, game.forSale ? 1 : 0, game.given ? 0 : 1, game.cents, game.forSale ? game.cents : 0};
}

} // namespace

StoreStatistics::StoreStatistics(StoreRows::Reading reading, const StoreTally& tally, QDate today)
    : reading_(reading)
{
    const int lastMonth = monthNumber(today);
    std::vector<GameInTime> inTime;
    inTime.reserve(tally.games().size());
    std::map<int, Totals> byYear;
    // Unmatched games have no acquisition date known here, so their totals start the "(non
    // indicato)" year, and their count starts both withoutPrice and outOfTime_.
    Totals yearNotGiven = tally.withoutRows();
    paid_.withoutPrice = tally.withoutRows().games;
    outOfTime_ = tally.withoutRows().games;
    counted_.reserve(tally.games().size());
    for (const StoreTally::Game& game : tally.games()) {
        const StoredGame& rows = *game.rows;
        if (rows.lentNow) {
            ++lentGames_;
            lentValue_ += game.cents;
        }
        // Each matched game falls into exactly one case: no price, a price but no market value, or
        // both. Only the last case adds to paid and value.
        if (!rows.purchase.pricePaidCents) {
            ++paid_.withoutPrice;
        } else if (!game.given) {
            ++paid_.paidWithoutValue;
        } else {
            ++paid_.games;
            paid_.paid += WideCents(*rows.purchase.pricePaidCents);
            paid_.value += game.cents;
        }
        const QDate acquired = rows.purchase.acquiredOn;
        const int year = acquired.isValid() ? acquired.year() : 0;
        (year != 0 ? byYear[year] : yearNotGiven).add(totalsOf(game));

        const QDate start = startOf(rows);
        int firstMonth = 0;
        // No start leaves the game out of time. A start after today's month counts as acquired
        // later. In both cases firstMonth stays 0 and the game is left out of inTime.
        if (!start.isValid())
            ++outOfTime_;
        else if (monthNumber(start) > lastMonth)
            ++acquiredLater_;
        else
            firstMonth = monthNumber(start);
        if (firstMonth != 0)
            inTime.push_back({firstMonth, &rows.values, std::int64_t(game.cents)});
        // Every matched game is recorded here, zeros included, for positions().
        counted_.push_back({game.position, firstMonth, year});
    }

    // Starts at today's month and moves down to the earliest start; with no games in time the
    // months stay empty.
    firstMonth_ = lastMonth;
    for (const GameInTime& game : inTime)
        firstMonth_ = std::min(firstMonth_, game.firstMonth);
    const std::vector<MonthTotals> months =
        inTime.empty() ? std::vector<MonthTotals>{} : monthTotals(inTime, firstMonth_, lastMonth);
    months_.reserve(months.size());
    for (std::size_t m = 0; m < months.size(); ++m) {
        Totals totals;
        totals.games = months[m].games;
        totals.value = months[m].value;
        // Months run one after another from firstMonth_, so group m is month firstMonth_ + m. For
        // example, group 2 is two months after the first.
        months_.push_back({monthLabel(firstMonth_ + int(m)), GroupKind::Value, totals});
    }
    // std::map walks the years in ascending order. yearOfGroup_ runs parallel to years_, so every
    // group below its size stands for a real year.
    for (const auto& [year, totals] : byYear) {
        years_.push_back({QString::number(year), GroupKind::Value, totals});
        yearOfGroup_.push_back(year);
    }
    // The not-given group exists only when it has games, and it always comes last.
    if (yearNotGiven.games > 0)
        years_.push_back({NotGivenLabel, GroupKind::NotGiven, yearNotGiven});
}

const std::vector<ChartGroup>& StoreStatistics::groups(ChartId chart) const
{
    return chart == ChartId::ValueOverTime ? months_ : years_;
}

std::vector<int> StoreStatistics::positions(ChartId chart, int group, const std::vector<int>& covered) const
{
    std::vector<int> found;
    // A group out of range gives no positions.
    if (group < 0 || std::size_t(group) >= groups(chart).size())
        return found;
    if (chart == ChartId::ValueOverTime) {
        const int month = firstMonth_ + group;
        for (const Counted& game : counted_) {
            // A month lists every game that started by then. For example, group 0 holds only the
            // games that started in firstMonth_.
            if (game.firstMonth != 0 && game.firstMonth <= month)
                found.push_back(game.position);
        }
        return found;
    }
    if (std::size_t(group) < yearOfGroup_.size()) {
        for (const Counted& game : counted_) {
            if (game.year == yearOfGroup_[std::size_t(group)])
                found.push_back(game.position);
        }
        return found;
    }
    // "(non indicato)": every game covered but those with a year, both lists in file order.
    std::vector<int> dated;
    for (const Counted& game : counted_) {
        if (game.year != 0)
            dated.push_back(game.position);
    }
    // set_difference needs both lists sorted in the same order, so `covered` must be in file order
    // like counted_. Unmatched games and games of year 0 are not in dated, so they land here.
    std::set_difference(covered.begin(), covered.end(), dated.begin(), dated.end(), std::back_inserter(found));
    return found;
}

} // namespace brivanto::statistics
