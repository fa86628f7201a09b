#include "collection/StoreRows.h"

#include "storage/GameArchive.h"

#include <algorithm>

namespace brivanto {

StoreRows::StoreRows(QList<StoredGame> games, int records) : games_(std::move(games))
{
    games_.removeIf([records](const StoredGame& game) { return game.position < 1 || game.position > records; });
    std::stable_sort(games_.begin(), games_.end(),
                     [](const StoredGame& a, const StoredGame& b) { return a.position < b.position; });
    // One index a position, so that a record finds its rows without a search.
    first_.assign(std::size_t(std::max(records, 0)) + 2, 0);
    for (const StoredGame& game : games_)
        ++first_[std::size_t(game.position) + 1];
    for (std::size_t p = 1; p < first_.size(); ++p)
        first_[p] += first_[p - 1];
}

StoreRows StoreRows::unreadable()
{
    StoreRows rows;
    rows.reading_ = Reading::Unreadable;
    return rows;
}

StoreRows StoreRows::absent()
{
    StoreRows rows;
    rows.reading_ = Reading::Absent;
    return rows;
}

const StoredGame* StoreRows::of(const GameRecord& record, int position) const
{
    const qsizetype found = find(record, position);
    return found < 0 ? nullptr : &games_[found];
}

qsizetype StoreRows::find(const GameRecord& record, int position) const
{
    if (position < 1 || std::size_t(position) + 1 >= first_.size())
        return -1;
    for (std::uint32_t i = first_[std::size_t(position)]; i < first_[std::size_t(position) + 1]; ++i) {
        if (games_[qsizetype(i)].anchor.matches(record))
            return qsizetype(i);
    }
    return -1;
}

StoreRows readStoreRows(const QString& archivePath, int records)
{
    try {
        const GameArchive archive(archivePath);
        switch (archive.storeCondition()) {
        case StoreCondition::Absent:
            return StoreRows::absent();
        case StoreCondition::Unreadable:
            return StoreRows::unreadable();
        case StoreCondition::Ready:
        case StoreCondition::NewerVersion: // what can be read is read
            break;
        }
        return StoreRows(archive.storedGames(), records);
    } catch (...) {
        // An error of the store or of the archive, memory that ran out: the figures of the
        // records stand without it.
        return StoreRows::unreadable();
    }
}

} // namespace brivanto
