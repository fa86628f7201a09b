#include "storage/GameArchive.h"

#include "platform/Clock.h"
#include "storage/ArchiveStore.h"
#include "storage/FileReplacement.h"
#include "storage/SaveJournal.h"
#include "storage/StorageFiles.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace brivanto {

GameArchive::GameArchive(const QString& archivePath)
    : GameArchive(archivePath, QFileInfo(archivePath).absolutePath() + QLatin1Char('/') + PhotoFolderName,
                  QFileInfo(archivePath).completeBaseName())
{}

GameArchive::GameArchive(const QString& archivePath, const QString& photoFolder, const QString& archiveName)
    : archive_(fileBehindLinks(QFileInfo(archivePath).absoluteFilePath())),
      photoFolder_(QDir::cleanPath(QFileInfo(photoFolder).absoluteFilePath())), name_(archiveName)
{}

bool GameArchive::writable() const
{
    const QByteArray path = storage_files::native(archive_);
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

namespace {

bool archiveChangeInterrupted(const QString& archive)
{
    return interruptedDeletionPending(archive) || storage_files::exists(importJournalPath(archive)) ||
           storage_files::exists(saveJournalPath(archive));
}

} // namespace

bool GameArchive::changeInterrupted() const
{
    return archiveChangeInterrupted(archive_) || storage_files::exists(ArchiveStore::journalPathFor(storePath()));
}

ArchiveLockFile GameArchive::openForChange(ArchiveFile& file) const
{
    // Each round that finds a journal puts the archive right and opens it again, so that what is
    // read afterwards is the archive as the recovery left it.
    const SavePaths paths{archive_, photoFolder_, name_};
    ArchiveLockFile lock = ArchiveLockFile::take(archive_);
    for (int round = 0;; ++round) {
        file.open(archive_, ArchiveFile::Access::Write);
        lock.refuseWithoutLock(file);
        if (!archiveChangeInterrupted(archive_)) {
            removeUncommittedSave(paths);
            if (storage_files::exists(ArchiveStore::journalPathFor(storePath())))
                rollBackStore();
            return lock;
        }
        if (round == 3)
            throw ArchiveError("interrupted change cannot be finished");
        if (interruptedDeletionPending(archive_))
            recoverDeletion(archive_, steps_);
        if (storage_files::exists(importJournalPath(archive_)))
            recoverImport(file, steps_);
        if (storage_files::exists(saveJournalPath(archive_)))
            finishSave(file, paths, steps_);
    }
}

void GameArchive::openForReading(ArchiveFile& file) const
{
    const bool lockFileLeft = ArchiveLockFile::openForReading(file, archive_);
    if (!file.isLocked() || !(lockFileLeft || changeInterrupted()))
        return;
    file.close();
    try {
        ArchiveFile writer;
        const ArchiveLockFile lock = openForChange(writer);
    } catch (const ArchiveReadOnlyError&) {
        // Not this user's to put right: read the archive as it is.
    }
    ArchiveLockFile::openForReading(file, archive_);
}

void GameArchive::openForReading(ArchiveFile& file, const QString& archivePath)
{
    GameArchive(archivePath).openForReading(file);
}

QString GameArchive::photoPath(int position, char slot) const
{
    return locatePhotoFile(photoFolder_, name_, position, slot);
}

PhotosPresent GameArchive::listPhotos(int first, int last) const
{
    PhotoListing listing = brivanto::listPhotos(photoFolder_, name_, first, last);
    if (!listing.ok)
        throw ArchiveError("photo folder cannot be read");
    return std::move(listing.photos);
}

SaveResult GameArchive::saveRecord(int position, QByteArrayView loadedRecord, const GameRecord& record,
                                   const PhotoBytes& photos) const
{
    SaveResult result;
    ArchiveFile file;
    const ArchiveLockFile lock = openForChange(file);
    const int count = file.recordCount();
    if (position == 0) {
        result.outcome = SaveOutcome::Appended;
        result.position = count + 1;
    } else {
        if (position > count || loadedRecord.size() != qsizetype(RecordSize))
            return result;
        file.seek(position - 1);
        if (std::memcmp(&file.readInPlace(), loadedRecord.data(), RecordSize) != 0)
            return result;
        result.outcome = SaveOutcome::Written;
        result.position = position;
    }
    const SavePaths paths{archive_, photoFolder_, name_};
    SavePlan plan{result.position, recordView(record).toByteArray(), {}, {}};
    // The store follows a renamed game and records a changed market value.
    const GameAnchor after = GameAnchor::of(record);
    const GameAnchor before = position == 0 ? after : GameAnchor::of(*reinterpret_cast<const GameRecord*>(loadedRecord.data()));
    const std::optional<std::int64_t> value = marketValueCents(record);
    const bool valueChanged =
        value && (position == 0 || value != marketValueCents(*reinterpret_cast<const GameRecord*>(loadedRecord.data())));
    if (before != after || valueChanged)
        plan.inStore = SavePlan::InStore{
            before, after,
            valueChanged ? std::optional<ValueEntry>(ValueEntry{platform::Clocks::current().now().date(), *value})
                         : std::nullopt};
    // The new photos wait, synced, in the staging folder; one that cannot be written there is left
    // out and the result says so, but the record is still saved.
    QList<StagedPhoto> staged;
    for (const auto& [slot, bytes] : {std::pair{'A', &photos.a}, std::pair{'B', &photos.b}}) {
        if (!*bytes)
            continue;
        const QString finalPath = photoPath(result.position, slot);
        staged.append({QFileInfo(finalPath).fileName(), **bytes, finalPath});
    }
    plan.photos = stagePhotos(paths, staged);
    result.photosWritten = plan.photos.size() == staged.size();
    reachStep(steps_, "foto preparate");
    // The commit: once the journal is on the disk, recovery finishes the save from it alone.
    commitSave(paths, plan);
    reachStep(steps_, "giornale scritto");
    try {
        writeSavedRecord(file, plan, steps_);
    } catch (const ArchiveError&) {
        // The write put back what it replaced: the save did not happen.
        storage_files::removeFileQuietly(saveJournalPath(archive_));
        removeUncommittedSave(paths);
        throw;
    }
    // Once the write has been made, only its sync is left, which no longer undoes: the journal
    // stays where it fails, and the next opening finishes the save.
    const SaveEnd end = endSave(paths, plan, steps_, [&] { file.sync(); });
    result.photosWritten = end.photosPlaced && result.photosWritten;
    result.storeUpdated = end.storeUpdated;
    file.close();
    return result;
}

DeletionResult GameArchive::deleteRecord(int position, QByteArrayView expectedRecord) const
{
    ArchiveFile file;
    const ArchiveLockFile lock = openForChange(file);
    return deleteRecordHeld(file, {archive_, photoFolder_, name_}, position, expectedRecord, steps_);
}

std::unique_ptr<ArchiveImport> GameArchive::beginImport() const
{
    std::unique_ptr<ArchiveImport> import(new ArchiveImport(archive_, steps_));
    import->lock_ = openForChange(import->archive());
    return import;
}

void GameArchive::finishInterruptedChange() const
{
    ArchiveFile file;
    const ArchiveLockFile lock = openForChange(file);
}

ArchiveRemoval GameArchive::deleteArchive(const QString& attachmentFolder) const
{
    if (!storage_files::exists(archive_))
        throw ArchiveError("no archive to delete"); // opening it would create an empty one
    ArchiveFile file;
    const ArchiveLockFile lock = openForChange(file);
    return removeArchiveHeld(file, {archive_, photoFolder_, name_}, attachmentFolder);
}

} // namespace brivanto
