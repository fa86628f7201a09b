#pragma once

#include <QString>

namespace brivanto {

// How the program writes BoardGameGeek's numbers in its fields, the same for the collection
// import and the online lookup, so that one archive never holds two spellings of one value.

// A whole number above 0, or 0 where the site writes 0 or nothing for "not known".
int positiveNumber(const QString& text);

// "2-4", or "3" when both ends are the same, or the one end that is known; empty when neither is.
QString numberRange(int low, int high);

// The site's average weight, 1 to 5 with several decimals, as "2,4 / 5"; empty where no one voted.
QString complexityFromWeight(const QString& weight);

// The playing time in minutes ("45 minuti"), or the range of the shortest and longest game
// ("30-60 minuti") where the site gives no single time.
QString playingTimeText(int minutes, int shortest, int longest);

} // namespace brivanto
