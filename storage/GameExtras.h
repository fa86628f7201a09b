#pragma once

#include "storage/ArchiveFile.h"
#include "storage/GameRecord.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace brivanto {

// What a collector records of a game beyond its card, kept in the store beside the archive
// (ArchiveStore): its loans, its purchase and its market value over time. Amounts are in cents.

// The game a store's rows belong to: the record's position, and its name and ID code as they were
// when the rows were written. Rows whose anchor no longer matches the record at their position (an
// older copy of the program changed the archive) are never shown on that record: they are
// detached and listed for the user to reattach or drop.
struct GameAnchor
{
    QString name;
    QString idCode;

    static GameAnchor of(const GameRecord& record);
    bool matches(const GameRecord& record) const { return *this == of(record); }
    bool operator==(const GameAnchor&) const = default;
};

struct Loan
{
    std::int64_t id = 0; // the store's number for it; 0 for a new one
    QString borrower;
    QDate lentOn;
    QDate dueBy;      // null: no date given
    QDate returnedOn; // null while the game is out
    QString note;

    bool isOut() const { return returnedOn.isNull(); }
    // Out and due before `today`: the due day itself is not yet overdue.
    bool overdueOn(QDate today) const { return isOut() && dueBy.isValid() && dueBy < today; }
};

struct Purchase
{
    std::optional<std::int64_t> pricePaidCents;
    QDate acquiredOn;
    QString acquiredFrom; // a shop or a person

    bool isEmpty() const { return !pricePaidCents && acquiredOn.isNull() && acquiredFrom.isEmpty(); }
    bool operator==(const Purchase&) const = default;
};

struct ValueEntry
{
    QDate date;
    std::int64_t cents = 0;
    bool operator==(const ValueEntry&) const = default;
};

// Everything the store holds of one record.
struct GameExtras
{
    QList<Loan> loans;        // the newest first; at most the first is out
    Purchase purchase;
    QList<ValueEntry> values; // oldest first, one a day at most
    // The position holds rows of another game (their anchor does not match): nothing above is
    // theirs, and they are listed with the detached games.
    bool othersDetachedHere = false;

    const Loan* loanOut() const { return !loans.isEmpty() && loans.front().isOut() ? &loans.front() : nullptr; }
};

// A game lent now, as the loans screen lists it.
struct LentGame
{
    int position = 0;
    GameAnchor anchor;
    Loan loan;
};

// Rows whose record is no longer where they were: kept until the user reattaches them to a
// record or drops them.
struct DetachedGame
{
    std::int64_t id = 0;
    int formerPosition = 0; // 0 when unknown
    GameAnchor anchor;
    int loans = 0;
    bool hasPurchase = false;
    int values = 0;
};

// One record's rows as the statistics read them all at once.
struct StoredGame
{
    int position = 0;
    GameAnchor anchor; // check it against the record before counting the rows
    Purchase purchase;
    QList<ValueEntry> values;
    bool lentNow = false;
};

// What can be said of a store without changing it.
enum class StoreCondition
{
    Absent,       // no store yet: nothing recorded, and no error
    Ready,
    NewerVersion, // written by a newer program: read what can be read, change nothing
    Unreadable    // damaged or not a store: the archive still opens; the file is never overwritten
};

// A change of the store refused; `reason` says why, the message is the caller's to word.
class StoreError : public ArchiveError
{
public:
    enum class Reason
    {
        AlreadyLent,   // a game that is out cannot be lent again
        NotLent,       // nothing to take back
        RecordChanged, // the record at the position is no longer the one on screen
        NewerVersion,
        Unreadable,
        ReadOnly,
        Failed // the disk is full, the file cannot be written...
    };
    StoreError(Reason reason, const char* what) : ArchiveError(what), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// An amount as a user or a file writes it, in cents: "12", "12,5", "12,50", "1.234,50", "12.50"
// (a dot followed by one or two digits at the end is a decimal point), a leading "€" or a
// trailing " €" allowed. Nothing for anything else ("abc", "-3", "1,234"): amounts are never
// guessed at.
std::optional<std::int64_t> centsFromText(QStringView text);
// "1234,50": as the editor writes amounts, without thousands separators.
QString centsText(std::int64_t cents);

// The market value a record holds, in cents: nothing for an empty, zero or unreadable field.
std::optional<std::int64_t> marketValueCents(const GameRecord& record);

} // namespace brivanto
