/*
 * Turns dates into consecutive month numbers and back, and adds up a collection's value month by
 * month. monthTotals works as a difference array. Each game puts its starting value into the month
 * it starts in, and for every later value entry up to the last month's last day it puts the change
 * against its previous value into that entry's month. One prefix sum then gives each month's
 * totals. valueOn and monthTotals both rely on value entries sorted oldest first.
 */
#include "statistics/ValueOverTime.h"

#include <algorithm>
#include <array>

namespace brivanto::statistics {

int monthNumber(QDate day)
{
    // One conversion from the day number: a collection's entries are counted by the million.
    int year = 0;
    int month = 0;
    day.getDate(&year, &month, nullptr);
    // Example: 15 March 2026 gives 2026 * 12 + 3 - 1 = 24314; lastDayOf(24314) gives 31 March
    // 2026, and monthLabel gives "marzo 2026".
    return year * 12 + month - 1;
}

QDate lastDayOf(int month)
{
    const QDate first(month / 12, month % 12 + 1, 1);
    return QDate(first.year(), first.month(), first.daysInMonth());
}

QString monthLabel(int month)
{
    static const std::array<const char16_t*, 12> names{u"gennaio", u"febbraio", u"marzo",     u"aprile",
                                                       u"maggio",  u"giugno",   u"luglio",    u"agosto",
                                                       u"settembre", u"ottobre", u"novembre", u"dicembre"};
    return QString::fromUtf16(names[std::size_t(month % 12)]) + QLatin1Char(' ') + QString::number(month / 12);
}

std::optional<std::int64_t> valueOn(const QList<ValueEntry>& values, QDate day)
{
    if (values.isEmpty())
        return std::nullopt;
    // upper_bound finds the first entry after `day`, so the one before it is the latest on or
    // before. For example, entries 10 Jan 500 and 5 Mar 700 give 500 on 1 Feb.
    const auto after = std::upper_bound(values.cbegin(), values.cend(), day,
                                        [](QDate d, const ValueEntry& entry) { return d < entry.date; });
    return after == values.cbegin() ? values.front().cents : std::prev(after)->cents;
}

std::vector<MonthTotals> monthTotals(const std::vector<GameInTime>& games, int firstMonth, int lastMonth)
{
    if (lastMonth < firstMonth)
        return {};
    const std::size_t months = std::size_t(lastMonth - firstMonth + 1);
    // What changes at each month: sums of changes, signed, in 128 bits.
    __extension__ typedef __int128 WideChange;
    std::vector<WideChange> valueChange(months, 0);
    std::vector<std::int64_t> gamesChange(months, 0);
    const QDate lastDay = lastDayOf(lastMonth);
    for (const GameInTime& game : games) {
        if (game.firstMonth > lastMonth)
            continue;
        // A game that started before the range enters at the range's first month; one that starts
        // after lastMonth was skipped above.
        const int start = std::max(game.firstMonth, firstMonth);
        const std::size_t at = std::size_t(start - firstMonth);
        gamesChange[at] += 1;
        if (!game.values || game.values->isEmpty()) {
            valueChange[at] += game.cents;
            continue;
        }
        const QList<ValueEntry>& values = *game.values;
        const QDate startDay = lastDayOf(start);
        const auto later = std::upper_bound(values.cbegin(), values.cend(), startDay,
                                            [](QDate d, const ValueEntry& entry) { return d < entry.date; });
        std::int64_t current = later == values.cbegin() ? values.front().cents : std::prev(later)->cents;
        valueChange[at] += current;
        // Example over Jan to Mar: entries 10 Jan 500 and 20 Feb 800 add 500 to Jan and 300 to
        // Feb, and the prefix sums give 500, 800, 800. Entries run oldest first, so the loop stops
        // at the first one after lastDay.
        for (auto entry = later; entry != values.cend() && entry->date <= lastDay; ++entry) {
            valueChange[std::size_t(monthNumber(entry->date) - firstMonth)] += entry->cents - current;
            current = entry->cents;
        }
    }
    std::vector<MonthTotals> totals(months);
    WideChange value = 0;
    std::int64_t counted = 0;
    for (std::size_t m = 0; m < months; ++m) {
        value += valueChange[m];
        counted += gamesChange[m];
        totals[m] = {counted, WideCents(value)};
    }
    return totals;
}

} // namespace brivanto::statistics
