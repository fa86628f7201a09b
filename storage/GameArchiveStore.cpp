// The store beside the archive, as its owner offers it (GameArchive.h).
#include "storage/GameArchive.h"

#include "storage/ArchiveStore.h"
#include "storage/StorageFiles.h"

#include <cstring>

namespace brivanto {
namespace {

// Whether the record at `position` of an archive held open is still `record`.
bool recordIs(ArchiveFile& file, int position, const GameRecord& record)
{
    // Positions count from 1, so position 0 or one past the record count never matches;
    // changeStore then refuses with RecordChanged.
    if (position < 1 || position > file.recordCount())
        return false;
    // seek takes a zero-based index: position 3 reads the third record.
    file.seek(position - 1);
    return std::memcmp(&file.readInPlace(), &record, RecordSize) == 0;
}

// The anchor of the record at `position`; an empty one past the last record.
GameAnchor anchorAt(ArchiveFile& file, int position)
{
    // Out of range gives a default anchor instead of reading past the last whole record.
    if (position < 1 || position > file.recordCount())
        return {};
    file.seek(position - 1);
    return GameAnchor::of(file.readInPlace());
}

} // namespace

QString GameArchive::storePath() const
{
    return ArchiveStore::pathFor(archive_);
}

StoreCondition GameArchive::storeCondition() const
{
    return ArchiveStore::condition(storePath());
}

// The store is opened only for what opening it for a change does, then closed at once at the end
// of the try block; a StoreError is swallowed so openForChange still returns its lock.
void GameArchive::rollBackStore() const
{
    try {
        ArchiveStore store(storePath(), ArchiveStore::Use::Change);
    } catch (const StoreError&) {
        // Read as unreadable until it can be put right; the archive's own changes go on.
    }
}

template <class Change>
void GameArchive::changeStore(int position, const GameRecord& record, bool create, Change change) const
{
    ArchiveFile file;
    // openForChange runs recovery first, and the lock it returns is held while the record is
    // compared and while the store changes, until this function returns.
    const ArchiveLockFile lock = openForChange(file);
    if (!recordIs(file, position, record))
        throw StoreError(StoreError::Reason::RecordChanged, "record changed");
    // The step is reached after the record check and before the store is touched, so a test
    // stopping here finds the store unchanged.
    reachStep(steps_, "registro pronto");
    // Without `create`, a missing store means there are no rows to change, so the call returns
    // without error rather than creating an empty store.
    if (!create && !storage_files::exists(storePath()))
        return;
    ArchiveStore store(storePath(), create ? ArchiveStore::Use::Create : ArchiveStore::Use::Change);
    change(store, file);
}

GameExtras GameArchive::extras(int position, const GameRecord& record) const
{
    // The existence check comes first, so an absent store reads as empty without opening the
    // archive or recovering anything.
    if (!storage_files::exists(storePath()))
        return {};
    ArchiveFile file;
    // The file stays open with its shared lock until return, so the record count and records read
    // below match the store as it is read.
    openForReading(file);
    return ArchiveStore(storePath(), ArchiveStore::Use::Read).extrasAt(position, GameAnchor::of(record));
}

QList<LentGame> GameArchive::gamesLent() const
{
    if (!storage_files::exists(storePath()))
        return {};
    ArchiveFile file;
    openForReading(file);
    QList<LentGame> lent = ArchiveStore(storePath(), ArchiveStore::Use::Read).lentGames();
    const int count = file.recordCount();
    // A loan is dropped when its position is past the last record or its anchor no longer matches
    // the record there: with 10 records, a loan at position 12 is removed.
    lent.removeIf([&](const LentGame& game) {
        if (game.position > count)
            return true;
        file.seek(game.position - 1);
        return !game.anchor.matches(file.readInPlace());
    });
    return lent;
}

QList<DetachedGame> GameArchive::detachedGames() const
{
    if (!storage_files::exists(storePath()))
        return {};
    ArchiveFile file;
    openForReading(file);
    ArchiveStore store(storePath(), ArchiveStore::Use::Read);
    QList<DetachedGame> detached = store.detachedGames();
    // Rows still at a position whose record is another game's are as detached as those without
    // one: the record there is not theirs.
    const int count = file.recordCount();
    // Each stray is listed with id minus its position (position 7 gives -7), which reattach and
    // dropDetached read back as "the rows still at position 7".
    QList<std::pair<int, GameAnchor>> strays;
    for (const auto& [position, anchor] : store.anchors()) {
        if (position <= count) {
            file.seek(position - 1);
            if (anchor.matches(file.readInPlace()))
                continue;
        }
        strays.append({position, anchor});
    }
    for (const auto& [position, anchor] : strays) {
        const GameExtras rows = store.extrasAt(position, anchor);
        detached.append({-std::int64_t(position), position, anchor, int(rows.loans.size()), !rows.purchase.isEmpty(),
                         int(rows.values.size())});
    }
    return detached;
}

QList<StoredGame> GameArchive::storedGames() const
{
    if (!storage_files::exists(storePath()))
        return {};
    ArchiveFile file;
    openForReading(file);
    return ArchiveStore(storePath(), ArchiveStore::Use::Read).storedGames();
}

void GameArchive::lend(int position, const GameRecord& record, const Loan& loan) const
{
    // Passing true creates the store on its first loan.
    changeStore(position, record, true,
                [&](ArchiveStore& store, ArchiveFile&) { store.lend(position, GameAnchor::of(record), loan); });
}

void GameArchive::takeBack(int position, const GameRecord& record, QDate returnedOn) const
{
    // Without a store nothing can be lent, so this refuses instead of taking changeStore's silent
    // return.
    if (!storage_files::exists(storePath()))
        throw StoreError(StoreError::Reason::NotLent, "game not lent");
    changeStore(position, record, false,
                [&](ArchiveStore& store, ArchiveFile&) { store.takeBack(position, GameAnchor::of(record), returnedOn); });
}

void GameArchive::setPurchase(int position, const GameRecord& record, const Purchase& purchase) const
{
    // An empty purchase creates no store; clearing a purchase where none is stored does nothing.
    changeStore(position, record, !purchase.isEmpty(),
                [&](ArchiveStore& store, ArchiveFile&) { store.setPurchase(position, GameAnchor::of(record), purchase); });
}

void GameArchive::reattach(std::int64_t id, int position, const GameRecord& record) const
{
    changeStore(position, record, false, [&](ArchiveStore& store, ArchiveFile& file) {
        // A negative id names the rows still at a position whose record is another game's.
        const std::int64_t game = id < 0 ? store.detachStrayAt(int(-id), anchorAt(file, int(-id))) : id;
        if (game != 0)
            store.reattach(game, position, GameAnchor::of(record));
    });
}

void GameArchive::dropDetached(std::int64_t id) const
{
    // No record is compared here, since no position is given; only the archive's lock is taken.
    if (!storage_files::exists(storePath()))
        return;
    ArchiveFile file;
    const ArchiveLockFile lock = openForChange(file);
    // Opened for Change rather than Create: the store was found to exist above.
    ArchiveStore store(storePath(), ArchiveStore::Use::Change);
    if (id < 0) {
        // Only while the record at that position is still another game.
        const std::int64_t game = store.detachStrayAt(int(-id), anchorAt(file, int(-id)));
        if (game != 0)
            store.drop(game);
        return;
    }
    store.drop(id);
}

} // namespace brivanto
