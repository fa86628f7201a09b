#include "collection/StoreRows.h"

#include "storage/GameArchive.h"

#include <algorithm>

namespace brivanto {
namespace {

struct ByPosition
{
    bool operator()(const StoredGame& a, const StoredGame& b) const { return a.position < b.position; }
    bool operator()(const StoredGame& a, int position) const { return a.position < position; }
    bool operator()(int position, const StoredGame& b) const { return position < b.position; }
};

} // namespace

StoreRows::StoreRows(QList<StoredGame> games, int records) : games_(std::move(games))
{
    games_.removeIf([records](const StoredGame& game) { return game.position < 1 || game.position > records; });
    // The store gives them in order already: sorting is for any other source.
    if (!std::is_sorted(games_.cbegin(), games_.cend(), ByPosition{}))
        std::stable_sort(games_.begin(), games_.end(), ByPosition{});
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
    const auto [from, to] = std::equal_range(games_.cbegin(), games_.cend(), position, ByPosition{});
    for (auto game = from; game != to; ++game) {
        if (game->anchor.matches(record))
            return game - games_.cbegin();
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
