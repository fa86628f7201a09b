/*
 * Keeps a SQLite database beside each archive file for what the records themselves do not hold:
 * loans, purchases and a history of values for each game. A game row is found by its record's
 * position and confirmed by its anchor, the record's name and ID code. When another game turns up
 * at a position, the old row is detached (position set to null, the old one kept in
 * former_position) instead of being lost. Every public change runs inside a Transaction, and each
 * commit notes the file's state so that a later writable open can skip the full integrity check.
 * Statement wraps prepared statements, and failWith turns SQLite errors into StoreError reasons.
 */
#include "storage/ArchiveStore.h"

#include "storage/StoreVfs.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <sqlite3.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace brivanto {
namespace {

// position is UNIQUE but may be null, and SQLite lets any number of rows hold null in a UNIQUE
// column, so any number of games can be detached at once. changes_done keeps the token of each
// deletion already applied.
constexpr char Schema[] = R"(
CREATE TABLE games(
    id INTEGER PRIMARY KEY,
    position INTEGER UNIQUE,        -- the record's position in the archive; null once detached
    former_position INTEGER,        -- where a detached game was
    name TEXT NOT NULL,             -- the anchor: the record's name and ID code
    id_code TEXT NOT NULL);
CREATE TABLE loans(
    id INTEGER PRIMARY KEY,
    game INTEGER NOT NULL REFERENCES games(id),
    borrower TEXT NOT NULL,
    lent_on TEXT NOT NULL,          -- dates as YYYY-MM-DD
    due_by TEXT,
    returned_on TEXT,               -- null while the game is out
    note TEXT NOT NULL DEFAULT '');
CREATE INDEX loans_of_game ON loans(game);
CREATE INDEX loans_out ON loans(returned_on) WHERE returned_on IS NULL;
CREATE TABLE purchases(
    game INTEGER PRIMARY KEY REFERENCES games(id),
    price_cents INTEGER,
    acquired_on TEXT,
    acquired_from TEXT NOT NULL DEFAULT '');
CREATE TABLE value_history(
    game INTEGER PRIMARY KEY REFERENCES games(id),
    entries BLOB NOT NULL);         -- 12 bytes an entry, oldest first: day (Julian, int32 LE), cents (int64 LE)
CREATE TABLE changes_done(token INTEGER PRIMARY KEY);
)";

// A 4-byte Julian day followed by 8 bytes of cents; decodeValues, encodeValues and detachedGames
// all rely on this size.
constexpr int EntrySize = 12;

// Extended result codes are reduced to their primary code by the low 8 bits, so any
// SQLITE_READONLY_* variant gives ReadOnly. Without a connection, `what` stands in for SQLite's
// message.
[[noreturn]] void failWith(sqlite3* db, int code, const char* what)
{
    const int primary = code & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        throw StoreError(StoreError::Reason::Unreadable, sqlite3_errmsg(db));
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM)
        throw StoreError(StoreError::Reason::ReadOnly, what);
    throw StoreError(StoreError::Reason::Failed, db ? sqlite3_errmsg(db) : what);
}

// An invalid date gives an empty string, but bindDate binds null for it instead, so stored dates
// are either ISO text or null.
QString dateText(QDate date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

// A SQL null arrives as a null pointer and gives an invalid QDate, as does text that is not an ISO
// date.
QDate dateOf(const unsigned char* text)
{
    return text ? QDate::fromString(QString::fromUtf8(reinterpret_cast<const char*>(text)), Qt::ISODate) : QDate();
}

// A prepared statement, finalized with its owner.
class Statement
{
public:
    // Length -1 makes SQLite read the SQL up to its terminating NUL. A failed prepare throws, with
    // the reason taken from the code.
    Statement(sqlite3* db, const char* sql) : db_(db)
    {
        if (const int code = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); code != SQLITE_OK)
            failWith(db, code, sql);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Indexes count from 1, as SQLite requires. Each bind returns *this so that calls chain into
    // run().
    Statement& bind(int index, std::int64_t value)
    {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `utf8` is destroyed
    // when this returns.
    Statement& bind(int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(statement_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // An invalid date is stored as null, so due_by, returned_on and acquired_on read back as
    // invalid dates through dateOf.
    Statement& bindDate(int index, QDate date)
    {
        if (date.isValid())
            bind(index, dateText(date));
        else
            sqlite3_bind_null(statement_, index);
        return *this;
    }
    Statement& bindBlob(int index, const QByteArray& bytes)
    {
        sqlite3_bind_blob(statement_, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // An empty optional, such as a purchase with no price, is stored as null.
    Statement& bindOptional(int index, const std::optional<std::int64_t>& value)
    {
        if (value)
            bind(index, *value);
        else
            sqlite3_bind_null(statement_, index);
        return *this;
    }
    // True while a row is there.
    bool step()
    {
        // Callers use while (step()) to walk rows and if (step()) to read a first row; any code
        // other than ROW or DONE throws.
        const int code = sqlite3_step(statement_);
        if (code == SQLITE_ROW)
            return true;
        if (code != SQLITE_DONE)
            failWith(db_, code, "step");
        return false;
    }
    // For statements that return no rows. The reset lets the same statement be bound and run
    // again, as recordImport does with its insert in a loop; bindings stay in place across a
    // reset.
    void run()
    {
        step();
        sqlite3_reset(statement_);
    }
    // SQLite reads a null column as 0, so max(id) over an empty games table gives 0.
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    bool isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    // The byte count is passed so the whole value is kept, including any NUL inside it.
    QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
                                 sqlite3_column_bytes(statement_, column));
    }
    QDate date(int column) const { return dateOf(sqlite3_column_text(statement_, column)); }
    // The view points into SQLite's memory and is valid only until the next step, reset or
    // finalize, so callers decode it at once.
    QByteArrayView blob(int column) const
    {
        const void* data = sqlite3_column_blob(statement_, column);
        return {static_cast<const char*>(data), sqlite3_column_bytes(statement_, column)};
    }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Only whole entries are read: a 26-byte blob gives 2 entries and its last 2 bytes are ignored.
QList<ValueEntry> decodeValues(QByteArrayView bytes)
{
    QList<ValueEntry> values;
    values.reserve(bytes.size() / EntrySize);
    for (qsizetype at = 0; at + EntrySize <= bytes.size(); at += EntrySize) {
        const auto day = qFromLittleEndian<qint32>(bytes.data() + at);
        const auto cents = qFromLittleEndian<qint64>(bytes.data() + at + 4);
        values.append({QDate::fromJulianDay(day), cents});
    }
    return values;
}

// The buffer is sized exactly, so 3 entries take 36 bytes. It may start uninitialized because
// every byte is then written.
QByteArray encodeValues(const QList<ValueEntry>& values)
{
    QByteArray bytes(values.size() * EntrySize, Qt::Uninitialized);
    char* at = bytes.data();
    for (const ValueEntry& value : values) {
        qToLittleEndian<qint32>(qint32(value.date.toJulianDay()), at);
        qToLittleEndian<qint64>(value.cents, at + 4);
        at += EntrySize;
    }
    return bytes;
}

// `first` is the column of the price, followed by the date and the source. A null price leaves
// pricePaidCents empty.
Purchase purchaseFrom(const Statement& row, int first)
{
    Purchase purchase;
    if (!row.isNull(first))
        purchase.pricePaidCents = row.integer(first);
    purchase.acquiredOn = row.date(first + 1);
    purchase.acquiredFrom = row.text(first + 2);
    return purchase;
}

// Six columns in a row, starting at `first`: id, borrower, lent_on, due_by, returned_on and note.
// lentGames starts at 3 because position, name and id_code come first.
Loan loanFrom(const Statement& row, int first)
{
    return {row.integer(first), row.text(first + 1), row.date(first + 2), row.date(first + 3), row.date(first + 4),
            row.text(first + 5)};
}

} // namespace

// BEGIN IMMEDIATE ... COMMIT; rolled back when left by an exception.
class ArchiveStore::Transaction
{
public:
    // IMMEDIATE takes the write lock at the start, so the lookups a change makes inside it (such
    // as gameAt) cannot be outdated by another writer before its writes. A busy lock throws from
    // here through execute.
    explicit Transaction(ArchiveStore& store) : store_(store) { store_.execute("BEGIN IMMEDIATE"); }
    // An error from ROLLBACK is ignored, since a destructor must not throw. The early returns in
    // detachStrayAt and recordDeletion pass through here.
    ~Transaction()
    {
        if (!committed_)
            sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Noting the state after COMMIT records the header counter this commit changed, so this
    // process's own change is not taken for an outside one on the next writable open.
    void commit()
    {
        store_.execute("COMMIT");
        committed_ = true;
        store_.noteChecked();
    }

private:
    ArchiveStore& store_;
    bool committed_ = false;
};

// For example, "/x/games.dat" gives "/x/games.registro.sqlite". completeBaseName drops only the
// last suffix, so "a.b.dat" gives "a.b.registro.sqlite".
QString ArchiveStore::pathFor(const QString& archivePath)
{
    const QFileInfo archive(archivePath);
    return archive.absolutePath() + QLatin1Char('/') + archive.completeBaseName() + QStringLiteral(".registro.sqlite");
}

// The name SQLite gives its rollback journal in DELETE mode.
QString ArchiveStore::journalPathFor(const QString& storePath)
{
    return storePath + QStringLiteral("-journal");
}

// Existence and write permission are checked with access() before opening, so a missing or
// read-only file gets its own reason instead of a generic SQLite error. Only Use::Create may make
// the file, and NOMUTEX leaves locking of the connection to its owner.
ArchiveStore::ArchiveStore(const QString& path, Use use) : path_(path)
{
    const QByteArray name = QFileInfo(path).absoluteFilePath().toLocal8Bit();
    const bool absent = ::access(name.constData(), F_OK) != 0;
    if (absent && use != Use::Create)
        throw StoreError(StoreError::Reason::Failed, "no store");
    if (use != Use::Read && !absent && ::access(name.constData(), W_OK) != 0)
        throw StoreError(StoreError::Reason::ReadOnly, "store may only be read");
    const int flags = use == Use::Read ? SQLITE_OPEN_READONLY
                                       : SQLITE_OPEN_READWRITE | (use == Use::Create ? SQLITE_OPEN_CREATE : 0);
    if (const int code = sqlite3_open_v2(name.constData(), &db_, flags | SQLITE_OPEN_NOMUTEX, storeVfsName());
        code != SQLITE_OK) {
        const int error = code;
        // sqlite3_open_v2 can hand back a connection even when it fails, so the connection is
        // closed before throwing.
        sqlite3_close(db_);
        db_ = nullptr;
        // A store that did not exist and could not be made because of permissions or a read-only
        // file system is reported as ReadOnly.
        if (absent && (errno == EACCES || errno == EROFS))
            throw StoreError(StoreError::Reason::ReadOnly, "store cannot be made");
        failWith(nullptr, error, "store cannot be opened");
    }
    writable_ = use != Use::Read;
    // The destructor does not run for an object whose constructor throws, so the connection is
    // closed here before rethrowing.
    try {
        prepare();
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

void ArchiveStore::prepare()
{
    // A rollback journal, never WAL (its shared memory needs one computer); every commit synced
    // with the journal's removal, so that a power cut cannot bring a committed change back.
    execute("PRAGMA temp_store=MEMORY");
    // Only a writable connection sets the journal and sync modes.
    if (writable_) {
        execute("PRAGMA journal_mode=DELETE");
        execute("PRAGMA synchronous=EXTRA");
    }
    {
        // user_version is 0 in a database that was never stamped, which includes an empty file;
        // createTables stamps it.
        Statement version(db_, "PRAGMA user_version");
        version.step();
        version_ = int(version.integer(0));
    }
    // The tables and their version are made in one transaction, so a cut leaves either both or
    // neither.
    if (version_ == 0 && writable_) {
        Transaction transaction(*this);
        createTables();
        transaction.commit();
        version_ = Version;
    } else if (version_ == 0) {
        // An empty file, which a power cut leaves of a store made just before it, reads as no store
        // at all; a database of someone else's tables is not a store.
        Statement tables(db_, "SELECT count(*) FROM sqlite_schema");
        tables.step();
        if (tables.integer(0) != 0)
            throw StoreError(StoreError::Reason::Unreadable, "not a store");
    }
    // A newer store may still be opened for reading; only writing to it is refused.
    if (version_ > Version && writable_)
        throw StoreError(StoreError::Reason::NewerVersion, "store of a newer version");
    // A damaged store is never written: SQLite would change the pages it can read and leave the
    // rest as damaged as before. The check reads every page, so it is made once for each state of
    // the file that this process did not make itself.
    if (writable_ && !checkedBefore()) {
        checkWhole();
        noteChecked();
    }
}

ArchiveStore::~ArchiveStore()
{
    sqlite3_close(db_);
}

void ArchiveStore::createTables()
{
    execute(Schema);
    execute("PRAGMA user_version=1");
}

// The store is opened for reading only. An empty file counts as Absent, a missing games table
// makes the SELECT throw and gives Unreadable, and every StoreError except NewerVersion gives
// Unreadable.
StoreCondition ArchiveStore::condition(const QString& path)
{
    if (!QFileInfo::exists(path))
        return StoreCondition::Absent;
    try {
        ArchiveStore store(path, Use::Read);
        if (store.version_ > Version)
            return StoreCondition::NewerVersion;
        if (store.version_ == 0)
            return StoreCondition::Absent;
        Statement tables(store.db_, "SELECT 1 FROM games LIMIT 1"); // the schema and one page, not every row
        tables.step();
        return StoreCondition::Ready;
    } catch (const StoreError& error) {
        return error.reason() == StoreError::Reason::NewerVersion ? StoreCondition::NewerVersion
                                                                   : StoreCondition::Unreadable;
    }
}

// sqlite3_exec runs every statement in `sql`, which is how the whole Schema is made in one call.
void ArchiveStore::execute(const char* sql)
{
    char* message = nullptr;
    const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    if (code != SQLITE_OK)
        failWith(db_, code, sql);
}

namespace {

// The stores this process has found whole, each as it was then: its length, its time of change and
// the change counter SQLite keeps in its header (every commit changes it). A file written by
// anything else changes one of them; one damaged since by the disk itself is found by SQLite on
// the pages a change reads, and that change is rolled back.
struct CheckedState
{
    // -1 marks a state that could not be read. checkedBefore requires a length above 0, so such a
    // state never matches.
    qint64 length = -1;
    qint64 changed = 0;
    QByteArray counter;
    bool operator==(const CheckedState&) const = default;
};
// Shared by every ArchiveStore of the process and always used under checkedMutex.
std::mutex checkedMutex;
QHash<QString, CheckedState> checkedStores;

// The SQLite header is the first 100 bytes, and bytes 24 to 27 hold its file change counter. A
// shorter file gives an empty counter and is never treated as checked. The time is kept in
// nanoseconds: seconds × 1,000,000,000 + nanoseconds.
CheckedState stateOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(100);
    struct stat status{};
    if (::fstat(file.handle(), &status) != 0)
        return {};
    return {qint64(status.st_size), qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
            header.size() == 100 ? header.mid(24, 4) : QByteArray()};
}

} // namespace

// True only when the file matches the state noted last. A commit by another program changes the
// counter, so the check runs again.
bool ArchiveStore::checkedBefore() const
{
    const CheckedState now = stateOf(path_);
    const std::lock_guard lock(checkedMutex);
    return now.length > 0 && !now.counter.isEmpty() && checkedStores.value(path_) == now;
}

void ArchiveStore::noteChecked() const
{
    const CheckedState now = stateOf(path_);
    const std::lock_guard lock(checkedMutex);
    checkedStores.insert(path_, now);
}

// quick_check returns the single row "ok" when it finds nothing; any other first row is taken as
// damage.
void ArchiveStore::checkWhole()
{
    Statement check(db_, "PRAGMA quick_check");
    if (!check.step() || check.text(0) != QLatin1String("ok"))
        throw StoreError(StoreError::Reason::Unreadable, "store damaged");
}

// Returns the id of the game at `position` when its anchor matches. Otherwise, without `make`, it
// returns 0. With `make`, a different game there is detached, keeping its rows, and a new row is
// inserted. The inner block finalizes the SELECT before those writes.
std::int64_t ArchiveStore::gameAt(int position, const GameAnchor& anchor, bool make)
{
    {
        Statement game(db_, "SELECT id, name, id_code FROM games WHERE position = ?");
        game.bind(1, position);
        if (game.step()) {
            if (GameAnchor{game.text(1), game.text(2)} == anchor)
                return game.integer(0);
            if (!make)
                return 0;
        }
    }
    if (!make)
        return 0;
    detachAt(position, anchor);
    Statement insert(db_, "INSERT INTO games(position, name, id_code) VALUES (?, ?, ?)");
    insert.bind(1, position).bind(2, anchor.name).bind(3, anchor.idCode).run();
    return sqlite3_last_insert_rowid(db_);
}

void ArchiveStore::detachAt(int position, const GameAnchor& anchor)
{
    // The anchor condition leaves a game that already matches where it is.
    Statement detach(db_, "UPDATE games SET former_position = position, position = NULL "
                          "WHERE position = ? AND NOT (name = ? AND id_code = ?)");
    detach.bind(1, position).bind(2, anchor.name).bind(3, anchor.idCode).run();
}

// Returns the id of a game whose anchor differs from the shown record and detaches it. It returns
// 0 when nothing is at that position or the game there matches, and the unused transaction is then
// rolled back.
std::int64_t ArchiveStore::detachStrayAt(int position, const GameAnchor& shown)
{
    Transaction transaction(*this);
    std::int64_t id = 0;
    {
        Statement game(db_, "SELECT id, name, id_code FROM games WHERE position = ?");
        game.bind(1, position);
        if (!game.step() || GameAnchor{game.text(1), game.text(2)} == shown)
            return 0;
        id = game.integer(0);
    }
    detachAt(position, shown);
    transaction.commit();
    return id;
}

GameExtras ArchiveStore::extrasAt(int position, const GameAnchor& anchor)
{
    GameExtras extras;
    if (version_ == 0)
        return {};
    std::int64_t game = 0;
    {
        Statement row(db_, "SELECT id, name, id_code FROM games WHERE position = ?");
        row.bind(1, position);
        if (!row.step())
            return extras;
        // A row for another anchor means the shown record has no extras of its own here; its rows
        // are not read.
        if (GameAnchor{row.text(1), row.text(2)} != anchor) {
            extras.othersDetachedHere = true;
            return extras;
        }
        game = row.integer(0);
    }
    // Open loans come first (IS NOT NULL gives 0 for them), then the newest lent_on, then the
    // newest id.
    Statement loans(db_, "SELECT id, borrower, lent_on, due_by, returned_on, note FROM loans WHERE game = ? "
                         "ORDER BY returned_on IS NOT NULL, lent_on DESC, id DESC");
    loans.bind(1, game);
    while (loans.step())
        extras.loans.append(loanFrom(loans, 0));
    Statement purchase(db_, "SELECT price_cents, acquired_on, acquired_from FROM purchases WHERE game = ?");
    purchase.bind(1, game);
    if (purchase.step())
        extras.purchase = purchaseFrom(purchase, 0);
    Statement values(db_, "SELECT entries FROM value_history WHERE game = ?");
    values.bind(1, game);
    if (values.step())
        extras.values = decodeValues(values.blob(0));
    return extras;
}

QList<LentGame> ArchiveStore::lentGames()
{
    if (version_ == 0)
        return {};
    QList<LentGame> lent;
    // Only open loans of attached games are listed; detached games have a null position and are
    // left out.
    Statement rows(db_, "SELECT g.position, g.name, g.id_code, l.id, l.borrower, l.lent_on, l.due_by, l.returned_on, "
                        "l.note FROM loans l JOIN games g ON g.id = l.game "
                        "WHERE l.returned_on IS NULL AND g.position IS NOT NULL ORDER BY g.position");
    while (rows.step())
        lent.append({int(rows.integer(0)), {rows.text(1), rows.text(2)}, loanFrom(rows, 3)});
    return lent;
}

QList<DetachedGame> ArchiveStore::detachedGames()
{
    if (version_ == 0)
        return {};
    QList<DetachedGame> detached;
    Statement rows(db_, "SELECT g.id, g.former_position, g.name, g.id_code, "
                        "(SELECT count(*) FROM loans WHERE game = g.id), "
                        "EXISTS (SELECT 1 FROM purchases WHERE game = g.id), "
                        "(SELECT length(entries) FROM value_history WHERE game = g.id) "
                        "FROM games g WHERE g.position IS NULL ORDER BY g.id");
    // Length of the blob / 12 gives the number of values, so a 36-byte blob counts 3. A game with
    // no value_history row has a null length, which reads as 0.
    while (rows.step())
        detached.append({rows.integer(0), int(rows.integer(1)), {rows.text(2), rows.text(3)}, int(rows.integer(4)),
                         rows.integer(5) != 0, int(rows.integer(6) / EntrySize)});
    return detached;
}

QList<StoredGame> ArchiveStore::storedGames()
{
    if (version_ == 0)
        return {};
    // Each table read once in its own order, without joins: the statistics read every row of a
    // large store, and a join looks each game's rows up one by one.
    std::int64_t lastId = 0;
    qsizetype count = 0;
    {
        Statement size(db_, "SELECT max(id), count(*) FROM games");
        size.step();
        lastId = size.integer(0);
        count = qsizetype(size.integer(1));
    }
    QList<StoredGame> games;
    games.reserve(count);
    // Sized by the largest id: with no games, lastId is 0 and the vector has one slot. Ids outside
    // 0..lastId are skipped below.
    std::vector<qsizetype> indexOf(std::size_t(lastId) + 1, -1); // ids are dense: one per game ever made
    {
        Statement rows(db_, "SELECT id, position, name, id_code FROM games WHERE position IS NOT NULL");
        while (rows.step()) {
            const std::int64_t id = rows.integer(0);
            if (id < 0 || id > lastId)
                continue;
            indexOf[std::size_t(id)] = games.size();
            StoredGame& game = games.emplace_back();
            game.position = int(rows.integer(1));
            game.anchor = {rows.text(2), rows.text(3)};
        }
    }
    // Detached games keep index -1, so their purchases, values and loans are skipped.
    const auto gameOf = [&](std::int64_t id) -> StoredGame* {
        return id >= 0 && id <= lastId && indexOf[std::size_t(id)] >= 0 ? &games[indexOf[std::size_t(id)]] : nullptr;
    };
    {
        Statement rows(db_, "SELECT game, price_cents, acquired_on, acquired_from FROM purchases");
        while (rows.step())
            if (StoredGame* game = gameOf(rows.integer(0)))
                game->purchase = purchaseFrom(rows, 1);
    }
    {
        Statement rows(db_, "SELECT game, entries FROM value_history");
        while (rows.step())
            if (StoredGame* game = gameOf(rows.integer(0)))
                game->values = decodeValues(rows.blob(1));
    }
    {
        Statement rows(db_, "SELECT game FROM loans WHERE returned_on IS NULL");
        while (rows.step())
            if (StoredGame* game = gameOf(rows.integer(0)))
                game->lentNow = true;
    }
    // The games were read without ORDER BY, so they are sorted here by position.
    std::sort(games.begin(), games.end(),
              [](const StoredGame& a, const StoredGame& b) { return a.position < b.position; });
    return games;
}

QList<std::pair<int, GameAnchor>> ArchiveStore::anchors()
{
    if (version_ == 0)
        return {};
    QList<std::pair<int, GameAnchor>> anchors;
    Statement rows(db_, "SELECT position, name, id_code FROM games WHERE position IS NOT NULL ORDER BY position");
    while (rows.step())
        anchors.append({int(rows.integer(0)), {rows.text(1), rows.text(2)}});
    return anchors;
}

// `make` is true, so the first loan of a game creates its row. Only one open loan per game is
// allowed, and the AlreadyLent throw rolls back that row too.
void ArchiveStore::lend(int position, const GameAnchor& anchor, const Loan& loan)
{
    Transaction transaction(*this);
    const std::int64_t game = gameAt(position, anchor, true);
    Statement out(db_, "SELECT 1 FROM loans WHERE game = ? AND returned_on IS NULL");
    out.bind(1, game);
    if (out.step())
        throw StoreError(StoreError::Reason::AlreadyLent, "game already lent");
    Statement insert(db_, "INSERT INTO loans(game, borrower, lent_on, due_by, returned_on, note) VALUES (?, ?, ?, ?, NULL, ?)");
    insert.bind(1, game).bind(2, loan.borrower).bindDate(3, loan.lentOn).bindDate(4, loan.dueBy).bind(5, loan.note).run();
    transaction.commit();
}

// Both "no game row" (0) and "no open loan changed" give NotLent, and the update is then rolled
// back.
void ArchiveStore::takeBack(int position, const GameAnchor& anchor, QDate returnedOn)
{
    Transaction transaction(*this);
    const std::int64_t game = gameAt(position, anchor, false);
    Statement update(db_, "UPDATE loans SET returned_on = ? WHERE game = ? AND returned_on IS NULL");
    update.bindDate(1, returnedOn).bind(2, game).run();
    if (game == 0 || sqlite3_changes(db_) == 0)
        throw StoreError(StoreError::Reason::NotLent, "game not lent");
    transaction.commit();
}

void ArchiveStore::setPurchase(int position, const GameAnchor& anchor, const Purchase& purchase)
{
    Transaction transaction(*this);
    // Clearing a purchase never creates a game row; an empty purchase for a game that has none
    // does nothing.
    const std::int64_t game = gameAt(position, anchor, !purchase.isEmpty());
    if (game == 0)
        return;
    if (purchase.isEmpty()) {
        Statement remove(db_, "DELETE FROM purchases WHERE game = ?");
        remove.bind(1, game).run();
    } else {
        // game is the primary key of purchases, so REPLACE keeps one purchase per game.
        Statement put(db_, "INSERT OR REPLACE INTO purchases(game, price_cents, acquired_on, acquired_from) VALUES (?, ?, ?, ?)");
        put.bind(1, game).bindOptional(2, purchase.pricePaidCents).bindDate(3, purchase.acquiredOn)
            .bind(4, purchase.acquiredFrom).run();
    }
    transaction.commit();
}

// The position is freed first by detaching any other game there, because position is UNIQUE. The
// attached game then takes the current anchor.
void ArchiveStore::reattach(std::int64_t id, int position, const GameAnchor& anchor)
{
    Transaction transaction(*this);
    Statement detach(db_, "UPDATE games SET former_position = position, position = NULL WHERE position = ? AND id <> ?");
    detach.bind(1, position).bind(2, id).run();
    Statement attach(db_, "UPDATE games SET position = ?, former_position = NULL, name = ?, id_code = ? WHERE id = ?");
    attach.bind(1, position).bind(2, anchor.name).bind(3, anchor.idCode).bind(4, id).run();
    transaction.commit();
}

// Opens no transaction of its own; both callers hold one. The rows that refer to the game are
// removed before the game itself.
void ArchiveStore::removeGame(std::int64_t id)
{
    for (const char* sql : {"DELETE FROM loans WHERE game = ?", "DELETE FROM purchases WHERE game = ?",
                            "DELETE FROM value_history WHERE game = ?", "DELETE FROM games WHERE id = ?"}) {
        Statement remove(db_, sql);
        remove.bind(1, id).run();
    }
}

void ArchiveStore::drop(std::int64_t id)
{
    Transaction transaction(*this);
    removeGame(id);
    transaction.commit();
}

// For example, with entries for days 1, 3 and 5: a value for day 4 steps back past 5 and is
// inserted between 3 and 5, while a value for day 5 replaces that entry's cents.
void ArchiveStore::addValue(std::int64_t game, const ValueEntry& value)
{
    QList<ValueEntry> values;
    {
        Statement read(db_, "SELECT entries FROM value_history WHERE game = ?");
        read.bind(1, game);
        if (read.step())
            values = decodeValues(read.blob(0));
    }
    // One entry a day: the day's last value. An entry dated before the last one (the clock went
    // back) takes its place in order.
    auto at = values.end();
    while (at != values.begin() && (at - 1)->date > value.date)
        --at;
    if (at != values.begin() && (at - 1)->date == value.date)
        (at - 1)->cents = value.cents;
    else
        values.insert(at, value);
    Statement write(db_, "INSERT OR REPLACE INTO value_history(game, entries) VALUES (?, ?)");
    write.bind(1, game).bindBlob(2, encodeValues(values)).run();
}

// The anchor follows a renamed record only if the row at `position` still has the old anchor. The
// value then goes to the game under the new anchor, which is made if it is absent.
void ArchiveStore::recordSave(int position, const GameAnchor& before, const GameAnchor& after,
                              std::optional<ValueEntry> value)
{
    Transaction transaction(*this);
    if (before != after) {
        Statement follow(db_, "UPDATE games SET name = ?, id_code = ? WHERE position = ? AND name = ? AND id_code = ?");
        follow.bind(1, after.name).bind(2, after.idCode).bind(3, position).bind(4, before.name).bind(5, before.idCode).run();
    }
    if (value)
        addValue(gameAt(position, after, true), *value);
    transaction.commit();
}

void ArchiveStore::recordDeletion(std::uint64_t token, int position, const GameAnchor& deleted)
{
    // A token already in changes_done makes a repeated deletion do nothing, so no position is
    // shifted twice.
    Transaction transaction(*this);
    {
        Statement done(db_, "SELECT 1 FROM changes_done WHERE token = ?");
        done.bind(1, std::int64_t(token));
        if (done.step())
            return;
    }
    const std::int64_t game = gameAt(position, deleted, false);
    if (game != 0)
        removeGame(game);
    // Rows of another game at the deleted position are kept, detached.
    Statement detach(db_, "UPDATE games SET former_position = position, position = NULL WHERE position = ?");
    detach.bind(1, position).run();
    // Through negative positions, so that no two games hold one position on the way.
    Statement away(db_, "UPDATE games SET position = -(position - 1) WHERE position > ?");
    // For example, deleting position 3 of 5: 4 and 5 become -3 and -4 here, then 3 and 4 on the
    // next line.
    away.bind(1, position).run();
    execute("UPDATE games SET position = -position WHERE position < 0");
    Statement note(db_, "INSERT INTO changes_done(token) VALUES (?)");
    note.bind(1, std::int64_t(token)).run();
    transaction.commit();
}

// Games at positions above `count` lose their position but keep all their rows, as detached games.
void ArchiveStore::detachPast(int count)
{
    Transaction transaction(*this);
    Statement detach(db_, "UPDATE games SET former_position = position, position = NULL WHERE position > ?");
    detach.bind(1, count).run();
    transaction.commit();
}

// Games at positions above `count` are removed together with their loans, purchases and values;
// their rows go before the games they refer to.
void ArchiveStore::dropPast(int count)
{
    Transaction transaction(*this);
    for (const char* sql : {"DELETE FROM loans WHERE game IN (SELECT id FROM games WHERE position > ?)",
                            "DELETE FROM purchases WHERE game IN (SELECT id FROM games WHERE position > ?)",
                            "DELETE FROM value_history WHERE game IN (SELECT id FROM games WHERE position > ?)",
                            "DELETE FROM games WHERE position > ?"}) {
        Statement remove(db_, sql);
        remove.bind(1, count).run();
    }
    transaction.commit();
}

// Entries with neither a purchase nor a value are skipped, so no empty game row is made. `put` is
// prepared once and reused, and its reset in run() allows that.
void ArchiveStore::recordImport(const QList<Imported>& games)
{
    Transaction transaction(*this);
    Statement put(db_, "INSERT OR REPLACE INTO purchases(game, price_cents, acquired_on, acquired_from) VALUES (?, ?, ?, ?)");
    for (const Imported& imported : games) {
        if (imported.purchase.isEmpty() && !imported.value)
            continue;
        const std::int64_t game = gameAt(imported.position, imported.anchor, true);
        if (!imported.purchase.isEmpty())
            put.bind(1, game).bindOptional(2, imported.purchase.pricePaidCents).bindDate(3, imported.purchase.acquiredOn)
                .bind(4, imported.purchase.acquiredFrom).run();
        if (imported.value)
            addValue(game, *imported.value);
    }
    transaction.commit();
}

} // namespace brivanto
