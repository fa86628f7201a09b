/*
 * Turns the three purchase texts of an imported row into a Purchase, and formats a stored price or
 * date back into text. A non-empty price or date that cannot be read is left out of the purchase
 * and kept as an Italian note line instead.
 */
#include "exchange/PurchaseText.h"

#include "platform/Formats.h"
#include "exchange/ImportText.h"

#include <QRegularExpression>

namespace brivanto {
namespace {

// "03/12/2026", "3/12/2026", "2026-12-03": a whole date with its year; nothing for anything else.
QDate dateFromText(const QString& text)
{
    // Day first allows one or two digits for day and month, so "3/12/2026" gives QDate(2026, 12,
    // 3). An impossible day such as 31/02 gives an invalid QDate, which readPurchase treats as an
    // unreadable date.
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    if (const QRegularExpressionMatch m = dayFirst.match(text); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (const QRegularExpressionMatch m = yearFirst.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

} // namespace

PurchaseReading readPurchase(const QString& price, const QString& date, const QString& from)
{
    PurchaseReading reading;
    const QString priceText = oneLine(price);
    if (!priceText.isEmpty()) {
        reading.purchase.pricePaidCents = centsFromText(priceText);
        if (!reading.purchase.pricePaidCents)
            reading.notes << QStringLiteral("Prezzo pagato: ") + priceText;
    }
    const QString dateText = oneLine(date);
    // BoardGameGeek writes a date never given as zeros.
    if (!dateText.isEmpty() && dateText != QLatin1String("0000-00-00")) {
        reading.purchase.acquiredOn = dateFromText(dateText);
        if (!reading.purchase.acquiredOn.isValid())
            reading.notes << QStringLiteral("Data di acquisto: ") + dateText;
    }
    // Where the game came from is stored as oneLine gives it, even when empty, and never produces
    // a note.
    reading.purchase.acquiredFrom = oneLine(from);
    return reading;
}

QString purchaseDateText(QDate date)
{
    return date.isValid() ? platform::shortDate(date) : QString();
}

QString purchasePriceText(const Purchase& purchase)
{
    return purchase.pricePaidCents ? centsText(*purchase.pricePaidCents) : QString();
}

} // namespace brivanto
