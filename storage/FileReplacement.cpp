/*
 * Makes files that take another file's place. writeNewFile creates the file exclusively, writes
 * every byte, copies the replaced file's owner, group and mode, flushes the data and removes the
 * file when any step fails. replaceFileWhole writes into a hidden, randomly named file beside the
 * target behind any links and renames it over the target. Where no file is replaced, the mode is
 * derived from the process umask, read once and cached.
 */
#include "storage/FileReplacement.h"

#include "platform/FileCalls.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace brivanto {
namespace {

// The umask can only be read by setting it: read once, before any thread of ours writes files.
mode_t currentUmask()
{
    static const mode_t mask = [] {
        // Setting the umask returns the old one, which is put back at once.
        const mode_t current = ::umask(022);
        ::umask(current);
        return current;
    }();
    return mask;
}

} // namespace

// When the owner cannot be given, only the group is set; the mask 07777 keeps permission, set-id
// and sticky bits and drops the file-type bits.
void takeOverOwnership(int fd, const struct stat& old)
{
    // The owner first: a change of owner may clear the set-group-id bit that fchmod then restores.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid); // a group this user belongs to
    (void)::fchmod(fd, old.st_mode & 07777);
}

void takeOverOwnershipOf(int fd, const QString& path)
{
    struct stat old
    {
    };
    // A missing file gets 0666 less the umask, as an ordinary create would: umask 022 gives 0644.
    if (::stat(QFile::encodeName(path).constData(), &old) == 0)
        takeOverOwnership(fd, old);
    else
        (void)::fchmod(fd, 0666 & ~currentUmask());
}

QString fileBehindLinks(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
}

bool writeNewFile(const QString& path, const QByteArray& bytes, const QString& takesPlaceOf)
{
    auto& calls = platform::fileCalls();
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes a taken name fail with EEXIST, on which replaceFileWhole tries another name.
    const int fd = calls.open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    const char* data = bytes.constData();
    std::size_t left = std::size_t(bytes.size());
    bool written = true;
    while (written && left > 0) {
        const ssize_t n = calls.write(fd, data, left);
        // An interrupted write is retried; a write of 0 bytes counts as failure so the loop cannot
        // spin.
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written) {
            data += n;
            left -= std::size_t(n);
        }
    }
    takeOverOwnershipOf(fd, takesPlaceOf);
    written = written && calls.fdatasync(fd) == 0;
    // close comes first in the expression, so it runs even when writing already failed.
    written = calls.close(fd) == 0 && written;
    if (!written)
        calls.unlink(name.constData());
    return written;
}

bool replaceFileWhole(const QString& path, const QByteArray& bytes)
{
    // An empty file is never written.
    if (path.isEmpty() || bytes.isEmpty())
        return false;
    const QString target = fileBehindLinks(path);
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For example "/d/.photo.jpg.k3x9q"; the leading dot hides it and a random base-36 suffix
        // avoids names in use.
        const QString temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
                                  QString::number(QRandomGenerator::global()->generate64(), 36);
        if (!writeNewFile(temporary, bytes, target)) {
            // Only a name clash retries, up to 100 names; any other failure ends at once.
            if (errno == EEXIST)
                continue;
            return false;
        }
        // A rename within one folder swaps the name in one step, so readers see the old file or
        // the new one whole.
        if (platform::fileCalls().rename(QFile::encodeName(temporary).constData(),
                                         QFile::encodeName(target).constData()) != 0) {
            platform::fileCalls().unlink(QFile::encodeName(temporary).constData());
            return false;
        }
        return true;
    }
    return false;
}

} // namespace brivanto
