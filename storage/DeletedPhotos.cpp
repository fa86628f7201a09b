#include "storage/DeletedPhotos.h"

#include "platform/FileCalls.h"
#include "storage/ArchiveFile.h"
#include "storage/StorageFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>

namespace brivanto {
namespace {

using namespace storage_files;

// The name `fileName` takes in a folder where that name may be taken already: "x.jpg", then
// "x (2).jpg", "x (3).jpg"...
QString numberedName(const QString& fileName, int copy)
{
    if (copy == 1)
        return fileName;
    const QFileInfo name(fileName);
    return name.completeBaseName() + QStringLiteral(" (%1).").arg(copy) + name.suffix();
}

// Syncs each folder once, whatever failed before: a sync that fails leaves the moves made.
bool syncEach(const QSet<QString>& folders)
{
    bool synced = true;
    for (const QString& folder : folders) {
        try {
            syncFolder(folder);
        } catch (const ArchiveError&) {
            synced = false;
        }
    }
    return synced;
}

// The trash of the user's data folder (its "files" and "info" folders made where missing), or
// nothing where there is none to be had.
QString homeTrash()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    const QString trash = data + QStringLiteral("/Trash");
    if (!makeFolders(trash))
        return {};
    bool made = false;
    for (const QString& folder : {QString(trash + QStringLiteral("/files")), QString(trash + QStringLiteral("/info"))}) {
        if (QFileInfo(folder).isDir())
            continue;
        if (platform::fileCalls().mkdir(native(folder).constData(), 0700) != 0 && errno != EEXIST)
            return {};
        made = true;
    }
    if (made && !syncEach({trash}))
        return {};
    return trash;
}

// Claims a name in the trash for `path`: its info file, which says where the file came from, is
// created exclusively (two deletions never take one name), written and synced. The name, or
// nothing where no info file could be made.
QString claimTrashName(const QString& path, const QString& trash)
{
    auto& calls = platform::fileCalls();
    const QString fileName = QFileInfo(path).fileName();
    const QByteArray info = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") +
                            "\nDeletionDate=" +
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() +
                            "\n";
    for (int copy = 1; copy < 10000; ++copy) {
        const QString name = numberedName(fileName, copy);
        if (exists(trash + QStringLiteral("/files/") + name))
            continue;
        const QString infoPath = trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo");
        const Descriptor fd(calls.open(native(infoPath).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600));
        if (fd.get() < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        if (writeAll(fd.get(), info.constData(), std::size_t(info.size())) && calls.fsync(fd.get()) == 0)
            return name;
        removeFileQuietly(infoPath);
        return {};
    }
    return {};
}

// Moves `path` to a free name in `folder`: "x.jpg", else "x (2).jpg"... False when it cannot.
bool moveToFreeName(const QString& path, const QString& folder)
{
    for (int copy = 1; copy < 10000; ++copy) {
        const QString target = folder + QLatin1Char('/') + numberedName(QFileInfo(path).fileName(), copy);
        if (exists(target))
            continue;
        return platform::fileCalls().rename(native(path).constData(), native(target).constData()) == 0;
    }
    return false;
}


} // namespace

QList<PhotoDisposal> disposeOfDeletedPhotos(const QStringList& paths, const QString& keepFolder)
{
    QList<PhotoDisposal> disposals(paths.size(), PhotoDisposal::Failed);
    QSet<QString> changed; // the folders whose names changed
    // The trash: every info file first, on the disk with its folder before any photo moves, so
    // that a photo in the trash can always be restored; then the photos, and their two folders.
    const QString trash = homeTrash();
    QStringList names;
    for (const QString& path : paths)
        names << (trash.isEmpty() ? QString() : claimTrashName(path, trash));
    if (std::any_of(names.cbegin(), names.cend(), [](const QString& name) { return !name.isEmpty(); }) &&
        !syncEach({trash + QStringLiteral("/info")}))
        names.fill(QString());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        if (platform::fileCalls().rename(native(paths[i]).constData(),
                                         native(trash + QStringLiteral("/files/") + names[i]).constData()) == 0) {
            disposals[i] = PhotoDisposal::Trash;
            changed << trash + QStringLiteral("/files") << QFileInfo(paths[i]).absolutePath();
        } else {
            removeFileQuietly(trash + QStringLiteral("/info/") + names[i] + QStringLiteral(".trashinfo"));
        }
    }
    // What the trash could not take stays beside the photos.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (disposals[i] != PhotoDisposal::Failed || !makeFolders(keepFolder) || !moveToFreeName(paths[i], keepFolder))
            continue;
        disposals[i] = PhotoDisposal::KeptFolder;
        changed << keepFolder << QFileInfo(paths[i]).absolutePath();
    }
    if (!syncEach(changed))
        disposals.fill(PhotoDisposal::Failed);
    return disposals;
}

} // namespace brivanto
