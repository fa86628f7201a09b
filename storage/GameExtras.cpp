/*
 * Converts between amount text and whole cents, and builds a record's anchor from its trimmed name
 * and ID code. centsFromText does the parsing: it strips a euro sign, picks the decimal mark,
 * reads the whole part with optional thousands dots, then adds up to two decimals.
 * marketValueCents runs a record's market-value field through it after refusing any dot.
 */
#include "storage/GameExtras.h"

#include "storage/FieldText.h"

namespace brivanto {

GameAnchor GameAnchor::of(const GameRecord& record)
{
    return {trimmed(fieldToText(record.name)), trimmed(fieldToText(record.idCode))};
}

std::optional<std::int64_t> centsFromText(QStringView text)
{
    QStringView rest = text.trimmed();
    if (rest.startsWith(u'\u20AC'))
        rest = rest.mid(1).trimmed();
    else if (rest.endsWith(u'\u20AC'))
        rest = rest.chopped(1).trimmed();
    if (rest.isEmpty())
        return std::nullopt;
    // The decimal mark: a comma, or a dot followed by one or two digits at the end.
    qsizetype mark = rest.lastIndexOf(u',');
    if (mark < 0) {
        const qsizetype dot = rest.lastIndexOf(u'.');
        // A dot is the mark only if it is the sole dot with one or two digits after it: "12.50"
        // gives mark 2, while "1.234" has three digits after it, so it stays whole and then fails
        // at its dot below.
        if (dot >= 0 && rest.size() - dot - 1 >= 1 && rest.size() - dot - 1 <= 2 && rest.count(u'.') == 1)
            mark = dot;
    }
    const QStringView whole = mark < 0 ? rest : rest.left(mark);
    const QStringView decimals = mark < 0 ? QStringView() : rest.mid(mark + 1);
    if (whole.isEmpty() || decimals.size() > 2 || (mark >= 0 && decimals.isEmpty()))
        return std::nullopt;
    std::int64_t units = 0;
    int digitsSinceDot = -1; // thousands dots: groups of exactly three digits
    for (qsizetype i = 0; i < whole.size(); ++i) {
        const QChar c = whole[i];
        // Thousands dots count only when the mark is a comma. For "1.234,50", the dot at 1 follows
        // one digit and "234" closes a group of three, so units is 1234 and cents is 123450.
        if (c == u'.' && mark >= 0 && rest[mark] == u',') {
            if (i == 0 || (digitsSinceDot >= 0 && digitsSinceDot != 3) || (digitsSinceDot < 0 && i > 3))
                return std::nullopt;
            digitsSinceDot = 0;
            continue;
        }
        if (!c.isDigit() || c.unicode() > u'9')
            return std::nullopt;
        if (digitsSinceDot >= 0)
            ++digitsSinceDot;
        // Checked before multiplying, so units and the later units*100 stay well inside int64.
        if (units > (std::int64_t(1) << 52))
            return std::nullopt;
        units = units * 10 + (c.unicode() - u'0');
    }
    if (digitsSinceDot >= 0 && digitsSinceDot != 3)
        return std::nullopt;
    std::int64_t cents = units * 100;
    for (qsizetype i = 0; i < 2; ++i) {
        // A missing second decimal counts as 0, so "12,5" gives 1250.
        const int digit = i < decimals.size() ? decimals[i].unicode() - u'0' : 0;
        if (digit < 0 || digit > 9)
            return std::nullopt;
        cents += digit * (i == 0 ? 10 : 1);
    }
    return cents;
}

QString centsText(std::int64_t cents)
{
    const bool negative = cents < 0;
    // Negated in unsigned arithmetic so the smallest int64 does not overflow; -5 prints "-0,05".
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(cents) : std::uint64_t(cents);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + QLatin1Char(',') +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

std::optional<std::int64_t> marketValueCents(const GameRecord& record)
{
    const QString text = trimmed(fieldToText(record.marketValue));
    // The editor writes "1234,50"; older cards may hold "12,5" or "12". A dot is not read here:
    // the field never holds one as a decimal mark.
    if (text.contains(u'.'))
        return std::nullopt;
    const std::optional<std::int64_t> cents = centsFromText(text);
    // A zero amount counts as no value, like an empty field.
    if (!cents || *cents == 0)
        return std::nullopt;
    return cents;
}

} // namespace brivanto
