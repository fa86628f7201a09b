/*
 * Wraps the system calls that storage code uses to change files, mostly through
 * platform::fileCalls, and turns each failure into an ArchiveError carrying strerror's text.
 * Folder syncs, folder creation, writing every byte and renaming a journal into place are the
 * building blocks of the crash-safe save and deletion steps.
 */
#include "storage/StorageFiles.h"

#include "platform/FileCalls.h"

#include "storage/ArchiveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivanto::storage_files {

QByteArray native(const QString& path)
{
    // QFile::encodeName gives the path in the bytes that system calls expect for file names.
    return QFile::encodeName(path);
}

void fail(const std::string& what, int error)
{
    throw ArchiveError(what + ": " + std::strerror(error));
}

void Descriptor::reset(int fd)
{
    // The current descriptor is closed first. -1 marks none, so on an empty Descriptor reset only
    // stores the new value.
    if (fd_ >= 0)
        platform::fileCalls().close(fd_);
    fd_ = fd;
}

void syncFolder(const QString& folder)
{
    const Descriptor fd(platform::fileCalls().open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // EINVAL from fsync on a folder is accepted, because some file systems do not support syncing
    // a directory.
    if (fd.get() < 0 || (platform::fileCalls().fsync(fd.get()) != 0 && errno != EINVAL))
        fail("sync folder " + folder.toStdString());
}

bool exists(const QString& path)
{
    struct stat info
    {
    };
    // Uses lstat, so a symbolic link counts as existing even when it leads nowhere.
    return ::lstat(native(path).constData(), &info) == 0;
}

bool makeFolders(const QString& folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    // Recurses upward until it meets an existing folder. Reaching the root without one, where
    // parent equals path, fails.
    if (parent == path || !makeFolders(parent))
        return false;
    // EEXIST means the folder was made meanwhile; the final isDir check decides whether it really
    // is a folder.
    if (platform::fileCalls().mkdir(native(path).constData(), 0777) != 0 && errno != EEXIST)
        return false;
    try {
        syncFolder(parent);
    } catch (const ArchiveError&) {
        return false;
    }
    return QFileInfo(path).isDir();
}

void removeFile(const QString& path)
{
    if (platform::fileCalls().unlink(native(path).constData()) != 0 && errno != ENOENT)
        fail("remove " + path.toStdString());
}

void removeFileQuietly(const QString& path)
{
    platform::fileCalls().unlink(native(path).constData());
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = platform::fileCalls().write(fd, data, size);
        // Interrupted before writing anything: try again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes no bytes is reported as a full disk, so callers' errno-based
            // messages say ENOSPC.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

void move(const QString& from, const QString& to)
{
    if (platform::fileCalls().rename(native(from).constData(), native(to).constData()) != 0)
        fail("move " + from.toStdString());
}

void moveIfThere(const QString& from, const QString& to)
{
    if (platform::fileCalls().rename(native(from).constData(), native(to).constData()) != 0 && errno != ENOENT)
        fail("move " + from.toStdString());
}

void writeWholeJournal(const QString& path, const QByteArray& bytes, bool durable)
{
    const QString partial = path + QStringLiteral(".parziale");
    {
        const Descriptor fd(
            platform::fileCalls().open(native(partial).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (fd.get() < 0 || !writeAll(fd.get(), bytes.constData(), std::size_t(bytes.size())) ||
            (durable && platform::fileCalls().fsync(fd.get()) != 0)) {
            const int error = errno;
            platform::fileCalls().unlink(native(partial).constData());
            fail("write journal", error);
        }
    }
    // rename swaps the journal in at once, so a reader sees either the old whole journal or the
    // new one. If the rename fails, the partial file is removed.
    if (platform::fileCalls().rename(native(partial).constData(), native(path).constData()) != 0) {
        const int error = errno;
        platform::fileCalls().unlink(native(partial).constData());
        fail("journal", error);
    }
}

} // namespace brivanto::storage_files
