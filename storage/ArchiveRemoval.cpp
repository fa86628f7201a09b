#include "storage/ArchiveRemoval.h"

#include "storage/ArchiveStore.h"

#include "storage/ArchiveFolder.h"
#include "storage/DeletedPhotos.h"
#include "storage/DeletionJournal.h"
#include "storage/FieldText.h"
#include "storage/GameArchive.h"
#include "storage/PhotoNames.h"
#include "storage/StorageFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace brivanto {
namespace {

// A name taken from a record can only mean a file directly inside the attachments folder.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(u'\0'));
}

void addAttachmentNames(ArchiveFile& archive, QSet<QString>& names)
{
    archive.seek(0);
    while (!archive.atEnd()) {
        const GameRecord& record = archive.readInPlace();
        for (const QString& name :
             {fieldToText(record.attachment1), fieldToText(record.attachment2), fieldToText(record.attachment3)})
            if (isPlainFileName(name))
                names.insert(name);
    }
}

// The attached files that the records of the other archives of `folder` name; empty when one of
// them cannot be read.
std::optional<QSet<QString>> namesOfOtherArchives(const QString& folder, const QString& archive)
{
    QSet<QString> names;
    const QStringList entries = listArchiveFiles(folder);
    for (const QString& entry : entries) {
        const QString other = QDir(folder).filePath(entry);
        if (QFileInfo(other).canonicalFilePath() == QFileInfo(archive).canonicalFilePath())
            continue;
        try {
            ArchiveFile file;
            GameArchive::openForReading(file, other);
            addAttachmentNames(file, names);
        } catch (const ArchiveError&) {
            return std::nullopt;
        }
    }
    return names;
}

// The photo files of `archiveName` in `folder`, at any position: those beyond the last record too,
// which a new archive of the same name would otherwise take for its own.
QStringList photosOf(const QString& folder, const QString& archiveName)
{
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    if (!QFileInfo(folder).isReadable())
        throw ArchiveError("photo folder cannot be read");
    QStringList photos;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        if (parsePhotoFileName(name, archiveName))
            photos.append(dir.filePath(name));
    return photos;
}

// Disposes of `paths` (each folder whose names changed synced), counting them in `count` or as
// kept or failed. How many left their folder.
int dispose(const QStringList& paths, const QString& keepFolder, int& count, ArchiveRemoval& result)
{
    int moved = 0;
    for (const PhotoDisposal disposal : disposeOfDeletedPhotos(paths, keepFolder)) {
        if (disposal == PhotoDisposal::Failed) {
            ++result.failed;
            continue;
        }
        ++count;
        ++moved;
        if (disposal == PhotoDisposal::KeptFolder)
            ++result.kept;
    }
    return moved;
}

} // namespace

ArchiveRemoval removeArchiveHeld(ArchiveFile& archive, const DeletionFiles& files,
                                 const QString& attachmentFolder)
{
    ArchiveRemoval result;
    const QString archiveFolder = QFileInfo(files.archive).absolutePath();
    QSet<QString> attachments;
    addAttachmentNames(archive, attachments);
    const QStringList photos = photosOf(files.photoFolder, files.archiveName);
    const std::optional<QSet<QString>> sharedNames = namesOfOtherArchives(archiveFolder, files.archive);
    result.attachmentsLeft = !sharedNames && !attachments.isEmpty();

    if (!photos.isEmpty())
        dispose(photos, files.photoFolder + QLatin1Char('/') + KeptPhotosFolder, result.photos, result);
    if (sharedNames) {
        QStringList unshared;
        for (const QString& name : std::as_const(attachments)) {
            const QString path = QDir(attachmentFolder).filePath(name);
            if (!sharedNames->contains(name) && QFileInfo(path).isFile())
                unshared << path;
        }
        if (!unshared.isEmpty())
            dispose(unshared, attachmentFolder + QLatin1Char('/') + KeptFilesFolder, result.attachments, result);
    }

    // The store beside it goes before it, so that a new archive of the same name starts without it.
    const QString store = ArchiveStore::pathFor(files.archive);
    if (QFileInfo::exists(store)) {
        int stores = 0;
        dispose({store}, archiveFolder + QLatin1Char('/') + KeptFilesFolder, stores, result);
    }

    // Last, under its lock still: a change that waited for it then finds no archive.
    int archives = 0;
    if (dispose({files.archive}, archiveFolder + QLatin1Char('/') + KeptFilesFolder, archives, result) != 1)
        throw ArchiveError("archive cannot be moved to the trash");
    return result;
}

} // namespace brivanto
