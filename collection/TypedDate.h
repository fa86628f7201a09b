#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

namespace brivanto {

// A date as a user types it: "3/12" (this year), "03-12-2026", "3.12.26", "03/12/2026", "oggi",
// "ieri", "domani", the day always before the month. A two-digit year falls within ten years
// ahead of today or ninety before. Nothing for text that is not a date (and for empty text): a
// date is never guessed at.
std::optional<QDate> readTypedDate(QStringView typed, QDate today);

// What a date field of a loan or a purchase holds.
enum class DateField
{
    LentOn,     // required, not in the future
    ReturnedOn, // required, not in the future, not before the lending
    DueBy,      // optional, not before the lending
    AcquiredOn  // optional, not in the future
};

// A date field read and checked: `refusal` says in the program's words why it cannot be taken
// (empty when it can); `date` is null for an optional field left empty.
struct DateReading
{
    QDate date;
    QString refusal;
    bool accepted() const { return refusal.isEmpty(); }
};
// `lentOn` is the lending date the due or return date is checked against.
DateReading readDateField(QStringView typed, DateField field, QDate today, QDate lentOn = {});

} // namespace brivanto
