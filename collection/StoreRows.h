#pragma once

#include "storage/GameExtras.h"
#include "storage/GameRecord.h"

#include <QList>
#include <QString>


namespace brivanto {

// The rows of the store beside an archive, found by the position of their record. Rows count only
// for the record their anchor still matches: rows left by a game that an older copy of the program
// moved or deleted are never counted on the game now at their place.
class StoreRows
{
public:
    enum class Reading
    {
        Absent,     // no store yet: nothing recorded, nothing to say
        Read,       // the store was read
        Unreadable, // damaged, or it could not be read: what the records say stands without it
    };

    StoreRows() = default;
    // `games` as the archive gives them (any order); rows beyond the archive's `records` belong to
    // no record.
    StoreRows(QList<StoredGame> games, int records);
    static StoreRows unreadable();
    static StoreRows absent();

    Reading reading() const { return reading_; }
    // The rows of `record`, which stands at `position` (from 1); nothing when it has none.
    const StoredGame* of(const GameRecord& record, int position) const;
    // The same as an index into games(); -1 when it has none.
    qsizetype find(const GameRecord& record, int position) const;
    // Every record's rows, by position.
    const QList<StoredGame>& games() const { return games_; }

private:
    Reading reading_ = Reading::Read;
    QList<StoredGame> games_; // by position
};

// The store beside the archive at `archivePath`, which holds `records` records: absent, read, or
// unreadable (whatever the reason: what is read of the records stands without it). Changes
// nothing.
StoreRows readStoreRows(const QString& archivePath, int records);

} // namespace brivanto
