#pragma once

#include "statistics/Money.h"
#include "storage/GameExtras.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace brivanto::statistics {

// A month as one number, so that months can be counted and indexed: year * 12 + month - 1.
int monthNumber(QDate day);
// The last day of a month.
QDate lastDayOf(int month);
// "marzo 2026".
QString monthLabel(int month);

// A game's value on `day`: its latest value entry on or before that day; its first entry when all
// are later (the value it was first given is the best guess of what it was worth before); nothing
// when it has none. `values` run oldest first.
std::optional<std::int64_t> valueOn(const QList<ValueEntry>& values, QDate day);

// One game as the collection's value over time counts it: from its first month, at its value
// entries (oldest first), or at `cents` throughout when it has none.
struct GameInTime
{
    int firstMonth = 0;
    const QList<ValueEntry>* values = nullptr;
    std::int64_t cents = 0;
};

// The collection at the end of each month.
struct MonthTotals
{
    std::int64_t games = 0;
    WideCents value = 0;
};

// The collection at the end of each month from `firstMonth` to `lastMonth`, each game counted from
// its first month at its latest value on or before the month's last day. Value entries after
// `lastMonth` are not yet history. One walk over each game's entries: a game adds to the month it
// starts in and then only where its value changes.
std::vector<MonthTotals> monthTotals(const std::vector<GameInTime>& games, int firstMonth, int lastMonth);

} // namespace brivanto::statistics
