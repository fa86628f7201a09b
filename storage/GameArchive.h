#pragma once

// How an archive's files survive a crash, a power cut and another workstation
// ==========================================================================
// One archive is the record file `<name>.gdt` and the photos `<name>_Foto_<A|B>_<position>.jpg` in
// the photo folder, tied to their record only by its position. Three changes touch them: a record
// saved (with its photos), an import (records appended), a deletion (every later record and its
// photos move up one place). Names in brackets are the steps a ChangeSteps observer hears, where
// the tests stop a change as a crash would.
//
// Rules every change keeps:
//  L1. One owner, one lock. Every change goes through GameArchive and holds the record file's
//      exclusive lock (ArchiveFile, Access::Write) from its first byte to its last rename. Readers
//      hold the shared lock, so no reader sees half a change. One that waited while a deletion
//      replaced the file opens the new one (ArchiveFile::open). A lock call may also succeed
//      without excluding another computer (a share mounted without a lock service), so every
//      change, recovery included, also holds the lock file `<archive>.in_uso` (ArchiveLockFile),
//      taken before the record file is opened (so its length is read under both) and removed
//      when the change ends (never synced: it excludes by its creation); a reader that finds it waits, and one that finds
//      it left by a process gone on this computer clears it as it recovers (L2). Where neither
//      lock can be had, the change is refused.
//  L2. Recovery first. Opening for a change (openForChange) looks for a journal beside the archive
//      (`<archive>.eliminazione`, `<archive>.importazione`); a deletion's is put right first, then
//      an import's, and the file is opened again (after three recoveries that leave a journal, it
//      gives up with ArchiveError). A change therefore never starts on top of an interrupted one.
//      A reader that finds a journal closes, opens for a change (which recovers) and reads again;
//      a reader that holds no real lock, or may not write, reads the archive as it is and leaves
//      the journal to the next change.
//  L3. Only what every workstation sees alike decides: the journal's words, which files exist, and
//      the archive's length. Device and inode numbers, process ids and clocks are never read to
//      decide (each client of a share sees its own, and a copied folder gets new ones).
//  L4. A journal that exists is whole: it is written under `<journal>.parziale` and renamed into
//      place (storage_files::writeWholeJournal). A journal that does not parse was not written by
//      this program; the partial file of a crashed write is never read.
//  L5. A new or removed name survives a power cut once its folder is synced (a move between two
//      folders once both are); each step below says which folder it syncs. Recovery may stop at
//      any point and run again: every step of it does only what is still to do, and ends in the
//      same place. Every file call that changes a file goes through platform::fileCalls(), where
//      the power-cut tests record it; they also check that no sync below could be left out.
//  L6. The store beside the archive (ArchiveStore, `<name>.registro.sqlite`) is changed only under
//      L1's locks, in SQLite transactions (a rollback journal, synchronous=EXTRA: a transaction
//      that returned survives a power cut, one cut short is rolled back by the next opening for a
//      change). Its rows belong to a record by position, with the record's name and ID code as
//      their anchor: rows whose anchor does not match the record at their position are never
//      shown on it (an older copy of the program changed the archive), and are listed detached.
//      The store's part of an archive change is made so that doing it twice does what doing it
//      once did, and is done again by recovery. A store that cannot be changed (damaged, newer,
//      read-only, a full disk) never stops the archive's change: the result says so, and the
//      anchors keep the rows it could not move off other games.
//
// Save (saveRecord). The journal (SavePlan, `<archive>.salvataggio`) is the commit: the record's
// position and bytes, and the names of the new photos waiting in the staging folder
// `<photo folder>/.<name>_salvataggio` under their final names.
//  1. openForChange; a record at a position must still hold the bytes the user loaded, or nothing
//     is written (RecordChanged). Position 0 appends after the last whole record.
//  2. Each photo given is written into the staging folder (created, and the photo folder with it,
//     each synced with its parent), synced, with the old file's mode and group; the staging folder
//     is synced ["foto preparate"]. A photo that cannot be written there is left out, and the
//     result says so; the record is still saved.
//  3. The journal is written whole and synced with the archive's folder: the save is committed
//     ["giornale scritto"]. A failure before this removes the staged photos; nothing changed.
//  4. The record is written at its position and synced ["scheda scritta"]. A failed write puts back
//     the bytes it replaced; the journal and the staged photos are removed and the save fails.
//  5. The staged photos are renamed over their final names; the staging and photo folders are
//     synced ["foto spostate"]. A photo whose name cannot be taken (a folder stands there) is
//     dropped and the result says so, so that no later opening retries it for ever. The staging
//     folder is removed, then the journal ["giornale
//     rimosso"], whose removal is not synced: a journal brought back by a power cut only does 4 and
//     5 again, with the same bytes.
//  Between 4 and 5 the store records the save where the journal says so (a renamed game's rows
//  follow it, a new market value is added with the day's date; a second time changes nothing)
//  ["registro aggiornato"].
//  Recovery (finishSave) ["ripresa"]: a journal that parses does 4 and 5, each part only where
//  still to do (a photo no longer in the staging folder has moved). A journal that does not parse
//  is removed with the staging folder. Without a journal, a staging folder is what a save left
//  before its commit: openForChange removes it. A record rewritten in place is therefore never
//  half old, half new: either no journal reached the disk and the record was not touched, or the
//  journal holds all of it.
//
// Import (ArchiveImport). The journal says how to undo: the archive's length before the import and
// the bytes past its last whole record, which the first append writes over.
//  1. beginImport: openForChange; the lock is kept until commit or undo.
//  2. begin: rows of the store past the last whole record lose their position (they are not the
//     imported records'); the journal is written whole, synced, and the archive's folder synced
//     ["giornale scritto"]. Nothing is appended before.
//  3. append: records go after the last whole record, each block started on its way to the disk
//     ["blocco aggiunto"].
//  4. commit: the archive is synced ["schede sul disco"]; the store takes the imported records'
//     rows (keepExtras) ["registro aggiornato"]; the journal is removed and the folder synced:
//     the import is now done ["giornale rimosso"].
//  Undo (a failure, or an import dropped before commit) ["annullamento"]: the overwritten bytes go
//  back, the archive is cut to its old length and synced, the journal removed and the folder
//  synced. Where that fails the journal stays.
//  Recovery (recoverImport): a journal that exists means no commit, so the import is undone
//  ["ripresa"]: the bytes it names go back and the archive is cut to its old length (never
//  lengthened: a shorter archive has nothing appended to undo) and synced ["archivio
//  ripristinato"], and the store's rows past its last record go with them; then the journal is
//  removed and the folder synced. A journal that does not parse is removed and the archive left as
//  it is.
//
// Deletion (deleteRecordHeld). The journal (DeletionPlan) names the position, the old and new
// record counts, the photo names that receive the next position's photo, and the deleted record's
// photos. The photo folder may be half old, half new after a crash: only the plan, never what
// happens to exist, tells which file belongs where.
//  1. openForChange ["inizio"]. The archive must hold whole records (NotWholeRecords) and the
//     record must still be the one the user confirmed (RecordChanged); otherwise nothing changes.
//     A new file `<archive>.nuovo` left by a deletion whose first journal never reached the disk
//     is removed, and so is its staging folder `<photo folder>/.<name>_eliminazione` (any file
//     still in it goes to the trash, never deleted).
//  2. A first journal, without a plan and not synced ["primo giornale"], so that whatever follows
//     is undone. The new file is created beside the archive with the old file's mode and group,
//     locked, filled with every record but the deleted one ["nuovo archivio, prima parte"] and
//     synced ["nuovo archivio scritto"].
//  3. The photos are listed (a folder that cannot be listed stops the deletion) and the plan
//     replaces the first journal, synced with the archive's folder ["piano scritto"]. The new
//     file's device and inode numbers in it only mark that it holds a plan (L3).
//  4. Each photo that changes name moves into the staging folder under its new name ["foto messa
//     da parte"]; the staging and photo folders are synced ["foto pronte"]. The deleted record's
//     photos stay under their own names.
//  5. The new file is renamed over the archive: the deletion is committed. A failure before this
//     undoes everything (below) and throws; the archive and photos are as they were.
//  6. ["archivio sostituito"] The archive's folder is synced. The store's rows follow their records
//     once (the plan's token marks it done in the store): the deleted record's go, later ones move
//     up one place ["registro aggiornato"]. The deleted record's photos go to the
//     desktop's trash (each info file written and synced, the info folder synced, then the photos
//     moved and the trash's and the photo folder synced), or to `Eliminate` in the photo folder,
//     from their own names ["foto eliminata"]; then the staged photos take their new names ["foto
//     spostata"] and the staging and photo folders are synced; the staging folder is removed
//     ["cartella di appoggio rimossa"]; the journal is removed ["giornale rimosso"], not synced: a
//     journal brought back by a power cut finds nothing left to do, and every later change syncs
//     the archive's folder before it moves a photo. A failure here leaves the
//     record deleted, the result unfinished, and the journal for the next opening.
//  Committed or not, decided by recovery (recoverDeletion) ["ripresa"]: committed when the journal
//  holds a plan, the new file is no longer beside the archive, and the archive holds exactly the
//  plan's new count of records (the old file holds one more). Committed: step 6 runs again, each
//  part only where still to do; the deleted record's photos leave their names only while no
//  staged photo has taken one. Not committed: the staged photos go back to their old names, the
//  staging folder is removed, the photo folder synced, then the journal removed and the archive's
//  folder synced, and only then the new file removed, so that no journal outlives its new file
//  without the commit. A journal that does not parse is removed with the new file.

#include "storage/ArchiveFile.h"
#include "storage/ArchiveImport.h"
#include "storage/ArchiveLockFile.h"
#include "storage/ArchiveRemoval.h"
#include "storage/ChangeSteps.h"
#include "storage/GameExtras.h"
#include "storage/PhotoNames.h"
#include "storage/RecordDeletion.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

namespace brivanto {

// The bytes of a record as the archive holds them.
inline QByteArrayView recordView(const GameRecord& record)
{
    return {reinterpret_cast<const char*>(&record), qsizetype(RecordSize)};
}

// The folder of the photos, beside the archives.
inline constexpr QLatin1StringView PhotoFolderName{"Foto_Gioco"};

// What a save writes of the two photo files: nothing where the file already holds the picture.
struct PhotoBytes
{
    std::optional<QByteArray> a;
    std::optional<QByteArray> b;
};

enum class SaveOutcome
{
    Written,  // over the record at the position
    Appended, // as a new record at the end
    // The record at the position is no longer the one loaded (another workstation changed it, or
    // a deletion moved another record there or left the position empty). Nothing was written.
    RecordChanged
};

struct SaveResult
{
    SaveOutcome outcome = SaveOutcome::RecordChanged;
    int position = 0; // where the record is now
    bool photosWritten = true;
    // False when the store could not record the save (a new value, the rows following a renamed
    // game): the record is saved all the same.
    bool storeUpdated = true;
};

// An archive as the user knows it: the record file `<name>.gdt` and the photos of its records in
// the photo folder, which belong to a record only through a file name made from its position.
// Every change to an archive goes through here, under the rules of the note above. Only this class
// knows how photos are named, listed and moved; only it finishes or undoes a change that a crash
// interrupted.
class GameArchive
{
public:
    // The archive at `archivePath`, whose photos are in the photo folder beside it, named after
    // the archive's file name.
    explicit GameArchive(const QString& archivePath);
    GameArchive(const QString& archivePath, const QString& photoFolder, const QString& archiveName);

    // Tests: told each step of every change (see ChangeSteps).
    void setChangeSteps(ChangeSteps* steps) { steps_ = steps; }

    // The archive file, symbolic links followed.
    const QString& path() const { return archive_; }
    const QString& photoFolder() const { return photoFolder_; }
    const QString& name() const { return name_; }

    // Opens the record file for reading. Nothing is changed, except that a change a crash
    // interrupted is finished or undone first (L2): no writer can be making it then, since a
    // writer holds the exclusive lock throughout. Where the file system cannot lock, a reader
    // cannot tell a crashed change from one that a writer on another workstation is still making.
    void openForReading(ArchiveFile& file) const;
    static void openForReading(ArchiveFile& file, const QString& archivePath);

    // The photo file of `slot` ('A' or 'B') of the record at `position`: the file the folder
    // holds, whatever the letter case of its extension, or the name a new one gets.
    QString photoPath(int position, char slot) const;
    // Which records first..last have photos. Throws ArchiveError when the folder cannot be read.
    PhotosPresent listPhotos(int first, int last) const;

    // Saves `record` over the record at `position` while that still holds exactly `loadedRecord`,
    // or at the end of the archive when `position` is 0; then writes the photos given, under the
    // names of the position where the record now is. Throws ArchiveReadOnlyError for an archive
    // this user may not write, ArchiveError on any other failure of the record file; photos that
    // could not be written leave the record saved and say so in the result. A save that changes
    // the market value records it in the store with today's date (platform::Clocks), and a save
    // that renames the game keeps its rows on it.
    SaveResult saveRecord(int position, QByteArrayView loadedRecord, const GameRecord& record,
                          const PhotoBytes& photos) const;
    // See deleteRecordHeld. Throws ArchiveReadOnlyError, or ArchiveError before the commit.
    DeletionResult deleteRecord(int position, QByteArrayView expectedRecord) const;
    // Starts an import: the archive is held until the import is committed or undone.
    std::unique_ptr<ArchiveImport> beginImport() const;
    // Finishes or undoes a change that a crash interrupted; nothing when there is none.
    void finishInterruptedChange() const;
    // Deletes the whole archive: its photos, the attached files in `attachmentFolder` that only its
    // records name, and the record file go to the desktop's trash (see removeArchiveHeld).
    ArchiveRemoval deleteArchive(const QString& attachmentFolder) const;
    // Whether this user may change the archive: false for a file that is there and may only be
    // read, so that a change can be refused before the user prepares it.
    bool writable() const;
    // Whether a change was interrupted (its journal is beside the archive).
    bool changeInterrupted() const;

    // The store beside the archive (ArchiveStore): what the card cannot hold. Reading it changes
    // nothing; a store that is absent reads as empty. Each change below holds the archive as a
    // save does, refuses with StoreError{RecordChanged} when the record at `position` is no longer
    // `record`, and creates the store on its first row.
    QString storePath() const;
    StoreCondition storeCondition() const;
    GameExtras extras(int position, const GameRecord& record) const;
    // The games lent now whose rows are still on their record, overdue or not.
    QList<LentGame> gamesLent() const;
    QList<DetachedGame> detachedGames() const;
    // Every record's rows, by position, for the statistics (anchors unchecked).
    QList<StoredGame> storedGames() const;
    void lend(int position, const GameRecord& record, const Loan& loan) const;
    void takeBack(int position, const GameRecord& record, QDate returnedOn) const;
    void setPurchase(int position, const GameRecord& record, const Purchase& purchase) const;
    // The detached rows `id` become the rows of the record at `position`, whose own rows (if any)
    // are detached in their place.
    void reattach(std::int64_t id, int position, const GameRecord& record) const;
    void dropDetached(std::int64_t id) const;

private:
    // Where every change starts: the lock file, the record file's lock, then recovery (L2). The
    // change ends when the lock file returned goes.
    [[nodiscard]] ArchiveLockFile openForChange(ArchiveFile& file) const;
    // A store transaction a crash interrupted is rolled back by opening the store for a change.
    // One that cannot be (a damaged store) leaves its journal: the store then reads as unreadable,
    // and the archive's own changes go on.
    void rollBackStore() const;
    // Runs `change` on the store under the archive's lock, once the record at `position` is still
    // `record`.
    template <class Change>
    void changeStore(int position, const GameRecord& record, bool create, Change change) const;

    QString archive_;
    QString photoFolder_;
    QString name_;
    ChangeSteps* steps_ = nullptr;
};

} // namespace brivanto
