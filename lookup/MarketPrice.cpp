/*
 * Turns marketplace listings into a market price. Each listing's price text is read as whole
 * cents, and only listings in euro with a readable price go into the median; every other listing
 * is counted apart. The result stays in integer cents. fieldText and summary then render it for
 * the editor's field and for a one-line report.
 */
#include "lookup/MarketPrice.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace brivanto::lookup {
namespace {

// "31.50" in cents; -1 for anything that is not a price.
qint64 cents(const QString& price)
{
    // The text is trimmed before parsing, so " 31.50 " reads as 31.50. "!(value >= 0)" rejects NaN
    // as well as negative values, and the 1e9 cap keeps value * 100 well inside qint64. "31.5"
    // becomes 3150.
    bool ok = false;
    const double value = price.trimmed().toDouble(&ok);
    if (!ok || !(value >= 0) || value > 1e9)
        return -1;
    return std::llround(value * 100);
}

} // namespace

QString MarketPrice::fieldText() const
{
    if (!known())
        return {};
    // Whole euros, a comma, then the cents padded to two digits: 3150 gives "31,50" and 305 gives
    // "3,05".
    return QString::number(medianCents / 100) + QLatin1Char(',') +
           QStringLiteral("%1").arg(medianCents % 100, 2, 10, QLatin1Char('0'));
}

QString MarketPrice::summary() const
{
    if (!known())
        return QStringLiteral("nessun annuncio in euro");
    // The singular form leaves out "mediana", since one listing is its own price.
    const QString listings = euroListings == 1
                                 ? QStringLiteral("di 1 annuncio in euro")
                                 : QStringLiteral("mediana di %1 annunci in euro").arg(euroListings);
    return fieldText() + QStringLiteral(" \u20AC \u2014 ") + listings;
}

MarketPrice marketPrice(const QList<Listing>& listings)
{
    MarketPrice price;
    QList<qint64> euro;
    for (const Listing& listing : listings) {
        const qint64 c = cents(listing.price);
        // The currency is trimmed and compared without case, so " eur" counts as euro. A euro
        // listing whose price cannot be read goes to otherListings with the other currencies.
        if (listing.currency.trimmed().compare(QLatin1String("EUR"), Qt::CaseInsensitive) == 0 && c >= 0)
            euro.append(c);
        else
            ++price.otherListings;
    }
    price.euroListings = static_cast<int>(euro.size());
    if (euro.isEmpty())
        return price;
    std::sort(euro.begin(), euro.end());
    const qsizetype middle = euro.size() / 2;
    // Of an even count, the mean of the two middle prices, a half cent rounded up.
    price.medianCents = euro.size() % 2 ? euro[middle] : (euro[middle - 1] + euro[middle] + 1) / 2;
    return price;
}

} // namespace brivanto::lookup
