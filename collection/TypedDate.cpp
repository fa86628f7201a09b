/*
 * Turns what a user types into a date field of a loan or a purchase into a QDate and checks it
 * against that field's rules. readTypedDate takes the words for today, yesterday and tomorrow, or
 * day, month and an optional year, and gives nothing otherwise. readDateField calls it, then adds
 * an Italian refusal for an empty required field, text that is not a date, a future date where
 * only the past is allowed, or a date before the lending. A refused but readable date is still
 * returned beside its refusal.
 */
#include "collection/TypedDate.h"

#include "platform/Formats.h"
#include "storage/FieldText.h"

#include <QRegularExpression>

namespace brivanto {
namespace {

// A two-digit year: the century that puts it at most ten years after today.
int fullYear(int twoDigits, QDate today)
{
    // With today in 2024, "40" gives 2040, which is later than 2034 and so becomes 1940, while
    // "30" stays 2030.
    const int century = today.year() / 100 * 100;
    const int year = century + twoDigits;
    return year > today.year() + 10 ? year - 100 : year;
}

// The words for the field in the program's messages.
QString fieldWords(DateField field)
{
    switch (field) {
    case DateField::LentOn:
        return QStringLiteral("la data del prestito");
    case DateField::ReturnedOn:
        return QStringLiteral("la data della restituzione");
    case DateField::DueBy:
        return QStringLiteral("la data entro cui restituire il gioco");
    case DateField::AcquiredOn:
        return QStringLiteral("la data di acquisto");
    }
    return {};
}

QString capitalised(QString text)
{
    // Raises the first letter so that the field words can open a sentence of the message.
    text[0] = text[0].toUpper();
    return text;
}

} // namespace

std::optional<QDate> readTypedDate(QStringView typed, QDate today)
{
    const QString text = trimmed(typed.toString()).toLower();
    if (text == QLatin1String("oggi"))
        return today;
    if (text == QLatin1String("ieri"))
        return today.addDays(-1);
    if (text == QLatin1String("domani"))
        return today.addDays(1);

    // Day, month and an optional year, with one kind of separator throughout.
    static const QRegularExpression dayMonthYear(
        QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})(?:\\2(\\d{2}|\\d{4}))?$"));
    // The text is already lowercased and trimmed; the back-reference to the separator makes
    // "3/12-26" fail while "3/12/26" matches.
    const QRegularExpressionMatch parts = dayMonthYear.match(text);
    if (!parts.hasMatch())
        return std::nullopt;
    const QStringView yearText = parts.capturedView(4);
    // Without a year group the date falls in today's year.
    int year = today.year();
    if (yearText.size() == 2)
        year = fullYear(yearText.toInt(), today);
    else if (yearText.size() == 4)
        year = yearText.toInt();
    // QDate takes year, month, day, while the text gives day first; an impossible date such as
    // 31/02 comes out invalid and is refused.
    const QDate date(year, parts.capturedView(3).toInt(), parts.capturedView(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

DateReading readDateField(QStringView typed, DateField field, QDate today, QDate lentOn)
{
    const bool required = field == DateField::LentOn || field == DateField::ReturnedOn;
    const QString words = fieldWords(field);
    // Blank text is empty for an optional field (a null date, accepted) and a refusal for a
    // required one.
    if (trimmed(typed.toString()).isEmpty()) {
        if (!required)
            return {};
        return {{}, QStringLiteral("Attenzione: indicare %1.").arg(words)};
    }
    const std::optional<QDate> date = readTypedDate(typed, today);
    if (!date) {
        return {{},
                QStringLiteral("Attenzione: \"%1\" non \u00E8 una data. Scrivere %2 come 03/12/2026, "
                               "3/12 (quest'anno), oppure oggi, ieri o domani.")
                    .arg(trimmed(typed.toString()), words)};
    }
    const bool pastOnly = field != DateField::DueBy;
    // The date is kept beside the refusal so the caller can still show what was read.
    if (pastOnly && *date > today) {
        return {*date, QStringLiteral("Attenzione: %1 (%2) \u00E8 nel futuro: indicare un giorno non "
                                      "successivo a oggi.")
                           .arg(words, platform::shortDate(*date))};
    }
    const bool afterLending = field == DateField::DueBy || field == DateField::ReturnedOn;
    // A null lentOn, the default, skips this check.
    if (afterLending && lentOn.isValid() && *date < lentOn) {
        return {*date, QStringLiteral("Attenzione: %1 (%2) viene prima del prestito, iniziato il %3.")
                           .arg(capitalised(words), platform::shortDate(*date), platform::shortDate(lentOn))};
    }
    return {*date, {}};
}

} // namespace brivanto
