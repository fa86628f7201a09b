#pragma once

#include "lookup/BoardGameGeekAnswers.h"

#include <QString>

namespace brivanto::lookup {

// The market price that the marketplace's listings suggest: the median of the asking prices in
// euro, other currencies left out (changing them would need a rate of the day).
struct MarketPrice
{
    qint64 medianCents = 0;
    int euroListings = 0;  // the listings the median is taken from
    int otherListings = 0; // in other currencies, or without a readable price
    bool known() const { return euroListings > 0; }
    // "31,50", as the editor stores a market value.
    QString fieldText() const;
    // "31,50 € — mediana di 9 annunci in euro".
    QString summary() const;
};

MarketPrice marketPrice(const QList<Listing>& listings);

} // namespace brivanto::lookup
