#pragma once

#include "storage/GameExtras.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace brivanto {

// A purchase as a file writes it, in three texts: the price paid, the date of acquisition and where
// the game came from. A price or a date that cannot be read is never guessed at: it is left out of
// the purchase and given back as a line for the notes ("Prezzo pagato: abc").
struct PurchaseReading
{
    Purchase purchase;
    QStringList notes;
};

// `price`: "1234,50", "1.234,50", "25.00"; `date`: "03/12/2026" or "2026-12-03" ("", "0000-00-00":
// none); `from` is taken trimmed, on one line.
PurchaseReading readPurchase(const QString& price, const QString& date, const QString& from);

// The date as the program's files write it: "03/12/2026"; empty for none.
QString purchaseDateText(QDate date);
// The price as the program's files write it: "1234,50"; empty for none.
QString purchasePriceText(const Purchase& purchase);

} // namespace brivanto
