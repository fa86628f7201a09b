#pragma once

#include "storage/GameExtras.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

struct sqlite3;

namespace brivanto {

// The store beside an archive, `<name>.registro.sqlite`: a SQLite database of what a game's card
// cannot hold. It never ends in ".gdt", so it is never listed as an archive, and it is made on the
// first row written: an archive that never uses it gets no new file.
//
// Tables: `games` is one row per game the store knows, with its position in the archive (null
// once detached) and its anchor (name and ID code as the record held them); `loans`, `purchases`
// and `value_history` hang from a game. A game's market values are one row of packed entries
// (day, cents), so that reading every value of a large collection reads one row a game.
// `changes_done` names the archive changes whose rows have moved, so that moving them again (a
// recovery that runs twice) does nothing. `PRAGMA user_version` is the store's version: a newer
// one is read where it can be and never changed.
//
// It is opened through StoreVfs (no locks of its own, every change through the file calls), with a
// rollback journal and synchronous=EXTRA (a commit survives a power cut once it returns), and only
// under the archive's lock: GameArchive is its one owner.
class ArchiveStore
{
public:
    enum class Use
    {
        Read,    // nothing is written; a journal left by a crash is not rolled back
        Change,  // the store must be there
        Create   // made when absent
    };
    // Throws StoreError (NewerVersion for a change of a newer store, Unreadable, ReadOnly, Failed).
    ArchiveStore(const QString& path, Use use);
    ~ArchiveStore();
    ArchiveStore(const ArchiveStore&) = delete;
    ArchiveStore& operator=(const ArchiveStore&) = delete;

    static QString pathFor(const QString& archivePath);
    static QString journalPathFor(const QString& storePath);
    // Absent, Ready, NewerVersion or Unreadable; opening and reading the schema only.
    static StoreCondition condition(const QString& path);
    static constexpr int Version = 1;

    // Reading.
    GameExtras extrasAt(int position, const GameAnchor& anchor);
    QList<LentGame> lentGames();             // anchors unchecked
    QList<DetachedGame> detachedGames();      // rows without a position
    QList<StoredGame> storedGames();          // rows with a position; anchors unchecked
    QList<std::pair<int, GameAnchor>> anchors(); // every position the store holds rows for

    // Changes, each one transaction. A store opened for a change has passed the check of all its
    // pages: a damaged store is never written.
    void checkWhole();
    void lend(int position, const GameAnchor& anchor, const Loan& loan);
    void takeBack(int position, const GameAnchor& anchor, QDate returnedOn);
    void setPurchase(int position, const GameAnchor& anchor, const Purchase& purchase);
    void reattach(std::int64_t id, int position, const GameAnchor& anchor);
    void drop(std::int64_t id);
    // Rows at `position` whose anchor differs from `anchor` lose their position (listed detached).
    void detachAt(int position, const GameAnchor& anchor);
    // The same, in a transaction of its own: the game detached, or 0.
    std::int64_t detachStrayAt(int position, const GameAnchor& shown);
    // A record saved: its rows follow a new name or ID code; a changed value is recorded.
    void recordSave(int position, const GameAnchor& before, const GameAnchor& after,
                    std::optional<ValueEntry> value);
    // A record deleted (once per `token`): its rows go, later games move up one place.
    void recordDeletion(std::uint64_t token, int position, const GameAnchor& deleted);
    // Rows past `count` lose their position (before an import appends after it) or go (when the
    // import is undone).
    void detachPast(int count);
    void dropPast(int count);
    struct Imported
    {
        int position = 0;
        GameAnchor anchor;
        Purchase purchase;
        std::optional<ValueEntry> value;
    };
    void recordImport(const QList<Imported>& games);

private:
    class Transaction;
    std::int64_t gameAt(int position, const GameAnchor& anchor, bool make);
    void execute(const char* sql);
    void addValue(std::int64_t game, const ValueEntry& value);
    // A game's rows and the game, inside the caller's transaction.
    void removeGame(std::int64_t id);
    void createTables();
    bool checkedBefore() const;
    void noteChecked() const;
    void prepare();

    sqlite3* db_ = nullptr;
    QString path_;
    int version_ = 0;
    bool writable_ = false;
};

} // namespace brivanto
