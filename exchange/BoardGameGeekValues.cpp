/*
 * Turns the site's raw number texts into the program's field texts: positiveNumber reads a count,
 * numberRange and playingTimeText build ranges from two counts, and complexityFromWeight rounds a
 * weight.
 */
#include "exchange/BoardGameGeekValues.h"

#include <cmath>

namespace brivanto {

int positiveNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

QString numberRange(int low, int high)
{
    if (low > 0 && high > 0 && low != high)
        return QString::number(low) + QLatin1Char('-') + QString::number(high);
    // With one end known, numberRange(0, 4) gives "4"; equal ends such as (3, 3) also fall here
    // and give "3".
    const int known = low > 0 ? low : high;
    return known > 0 ? QString::number(known) : QString();
}

QString complexityFromWeight(const QString& weight)
{
    bool ok = false;
    const double value = weight.trimmed().toDouble(&ok);
    if (!ok || !(value > 0))
        return {};
    // Rounds to tenths before formatting, so a weight of 2.37 becomes 23.7, rounds to 24, and
    // prints "2,4 / 5" after the comma swap.
    QString text = QString::number(std::round(value * 10) / 10, 'f', 1);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text + QStringLiteral(" / 5");
}

QString playingTimeText(int minutes, int shortest, int longest)
{
    const QString time = minutes > 0 ? QString::number(minutes) : numberRange(shortest, longest);
    return time.isEmpty() ? time : time + QStringLiteral(" minuti");
}

} // namespace brivanto
