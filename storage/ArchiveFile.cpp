/*
 * Opens one archive file under a lock and moves whole fixed-size records between it and the caller
 * through a record pointer. open() loops until the file it locked is still the one the path names;
 * after that every call goes through requireOpen(). Reads fill a read-ahead buffer, which every
 * write, append, undo and close invalidates by zeroing bufferCount_. Writes keep the bytes they
 * replace so a failure can be put back, and the appends since open() are remembered as one batch
 * that undoAppends() can remove. written_ marks unsynced data, which sync() or close() flush with
 * fdatasync.
 */
#include "storage/ArchiveFile.h"

#include "platform/FileCalls.h"

#include "storage/LockWait.h"
#include "storage/StorageFiles.h"

#include <QFileInfo>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivanto {
namespace {

// Records fetched on a buffer miss; readInPlace asks for fewer when fewer remain.
constexpr std::int64_t ReadAheadRecords = 256;

// Defaults to the current errno, so it must run before any call that could change errno.
[[noreturn]] void fail(const char* what, int error = errno)
{
    throw ArchiveError(std::string(what) + ": " + std::strerror(error));
}

// The product is taken in 64 bits, so indexes up to INT32_MAX do not overflow.
std::int64_t offsetOf(std::int64_t index)
{
    return index * static_cast<std::int64_t>(RecordSize);
}

// Loops over short writes and retries on EINTR. A write of zero bytes counts as a failure, so the
// loop cannot spin.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size, std::int64_t offset)
{
    while (size > 0) {
        const ssize_t n = platform::fileCalls().pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// Returns the bytes read, or -1 on error. The count can be less than `size` when the end of the
// file comes first, so callers compare it with what they asked for.
std::int64_t readAll(int fd, std::uint8_t* data, std::size_t size, std::int64_t offset)
{
    std::int64_t total = 0;
    while (size > 0) {
        const ssize_t n = ::pread(fd, data + total, size, offset + total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        total += n;
        size -= static_cast<std::size_t>(n);
    }
    return total;
}

} // namespace

QString archiveAccessErrorText()
{
    return QStringLiteral(
        "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
        "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");
}

QString archiveReadOnlyText()
{
    return QStringLiteral(
        "Attenzione: l'archivio \u00E8 in sola lettura. Si possono consultare, cercare, stampare ed "
        "esportare le schede, ma non salvarle, eliminarle o importarne di nuove.\r\n\r\nPer modificare "
        "l'archivio occorrono i privilegi di scrittura sul file dell'archivio.");
}

ArchiveFile::~ArchiveFile()
{
    closeQuietly();
}

void ArchiveFile::open(const QString& path, Access access)
{
    // A file already open is dropped without the fdatasync that close() would do.
    closeQuietly();
    path_ = path;
    const QByteArray name = QFile::encodeName(path);
    const int mode = access == Access::Read ? O_RDONLY : O_RDWR;
    // Each round opens what the path names now; a round ends early when the file locked is no
    // longer the archive (replaced by a deletion while this program waited for the lock).
    for (int round = 0;; ++round) {
        // After 100 replacements in a row it gives up with EAGAIN rather than loop forever.
        if (round == 100)
            fail("archive replaced again and again", EAGAIN);
        int fd = platform::fileCalls().open(name.constData(), mode | O_CLOEXEC);
        // For a missing file, O_EXCL creates it only if it is still absent. It is created
        // read-write even for Access::Read.
        if (fd < 0 && errno == ENOENT) {
            fd = platform::fileCalls().open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) { // the new, empty archive keeps its name through a power cut
                try {
                    storage_files::syncFolder(QFileInfo(path).absolutePath());
                } catch (const ArchiveError&) {
                    platform::fileCalls().close(fd);
                    throw;
                }
            }
        }
        if (fd < 0 && errno == EEXIST) // created by someone else in between: open theirs
            fd = platform::fileCalls().open(name.constData(), mode | O_CLOEXEC);
        // A write refused on a file this user can still read means read-only access, which is
        // reported apart from other open failures.
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM) && access == Access::Write &&
            ::access(name.constData(), R_OK) == 0)
            throw ArchiveReadOnlyError("archive not writable");
        if (fd < 0)
            fail("open");
        // State left over from any earlier round is reset before the lock is placed.
        fd_ = fd;
        access_ = access;
        pointer_ = 0;
        written_ = false;
        appending_ = false;
        appendTail_.clear();
        bufferCount_ = 0;
        try {
            locked_ = placeArchiveLock(fd_, access);
            // The identity check runs only once the lock is held, so a file replaced during the
            // wait is noticed and the next round opens its successor.
            if (!pathNamesHeldFile()) {
                closeQuietly();
                continue;
            }
            struct stat info
            {
            };
            if (::fstat(fd_, &info) != 0)
                fail("fstat");
            if (!S_ISREG(info.st_mode))
                fail("not a regular file", EINVAL);
            // recordCount() is derived from this length; later writes keep it current without
            // another fstat.
            length_ = info.st_size;
            return;
        } catch (...) {
            closeQuietly();
            throw;
        }
    }
}

bool ArchiveFile::pathNamesHeldFile() const
{
    struct stat named
    {
    };
    struct stat held
    {
    };
    if (::fstat(fd_, &held) != 0)
        fail("fstat");
    if (::stat(QFile::encodeName(path_).constData(), &named) != 0)
        return false; // removed meanwhile: the next round opens (or creates) what the path names
    // The same device and inode mean the same file, whatever its name.
    return named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

void ArchiveFile::requireOpen() const
{
    if (fd_ < 0)
        throw ArchiveError("archive not open");
}

int ArchiveFile::recordCount() const
{
    requireOpen();
    // Only whole records count: trailing bytes of a partial record are ignored, and the count is
    // capped at INT32_MAX.
    return static_cast<int>(
        std::min<std::int64_t>(length_ / static_cast<std::int64_t>(RecordSize), INT32_MAX));
}

void ArchiveFile::seek(int index)
{
    requireOpen();
    // No upper bound is checked here; reading at or past the end throws in readInPlace.
    if (index < 0)
        throw ArchiveError("negative seek");
    pointer_ = index;
}

int ArchiveFile::position() const
{
    requireOpen();
    return pointer_;
}

bool ArchiveFile::atEnd() const
{
    return position() >= recordCount();
}

void ArchiveFile::read(GameRecord& record)
{
    std::memcpy(&record, &readInPlace(), RecordSize);
}

const GameRecord& ArchiveFile::readInPlace()
{
    requireOpen();
    if (pointer_ >= recordCount())
        throw ArchiveError("no whole record at the pointer");
    // A miss refills the buffer starting at the pointer, so a forward visit costs one read per
    // buffer.
    if (pointer_ < bufferFirst_ || pointer_ >= bufferFirst_ + bufferCount_) {
        const std::int64_t wanted = std::min<std::int64_t>(ReadAheadRecords, recordCount() - pointer_);
        buffer_.resize(static_cast<std::size_t>(wanted) * RecordSize);
        const std::int64_t got = readAll(fd_, buffer_.data(), buffer_.size(), offsetOf(pointer_));
        // Less than one whole record means the file shrank or the read failed: EIO for the first,
        // the read's errno for the second.
        if (got < static_cast<std::int64_t>(RecordSize))
            fail("read", got < 0 ? errno : EIO);
        bufferFirst_ = pointer_;
        // Only the whole records read are counted, which may be fewer than were asked for.
        bufferCount_ = got / static_cast<std::int64_t>(RecordSize);
    }
    // The reference points into buffer_, which the next refill may resize, so it is valid only
    // until the next call.
    const auto* record =
        reinterpret_cast<const GameRecord*>(buffer_.data() + offsetOf(pointer_ - bufferFirst_));
    ++pointer_;
    return *record;
}

void ArchiveFile::write(const GameRecord& record)
{
    requireOpen();
    if (access_ == Access::Read)
        throw ArchiveError("write on an archive opened for reading");
    if (pointer_ == INT32_MAX)
        throw ArchiveError("archive too large");
    const std::int64_t offset = offsetOf(pointer_);
    // The write changes bytes the read-ahead may hold, so the buffer is dropped.
    bufferCount_ = 0;

    // Keep what the write replaces, so that a failed write can be undone instead of leaving a
    // torn record behind.
    std::vector<std::uint8_t> previous;
    if (offset < length_) {
        // At most one record is saved, and less when the write overlaps only a partial record at
        // the end.
        previous.resize(static_cast<std::size_t>(std::min<std::int64_t>(RecordSize, length_ - offset)));
        if (readAll(fd_, previous.data(), previous.size(), offset) !=
            static_cast<std::int64_t>(previous.size()))
            fail("read before write");
    }
    if (!writeAll(fd_, reinterpret_cast<const std::uint8_t*>(&record), RecordSize, offset)) {
        // errno is saved first because the restore makes system calls of its own.
        const int error = errno;
        restoreAfterFailedWrite(offset, previous);
        fail("write", error);
    }
    written_ = true;
    // The length grows only when the write reaches past the old end.
    length_ = std::max(length_, offset + static_cast<std::int64_t>(RecordSize));
    ++pointer_;
}

void ArchiveFile::append(const GameRecord* records, std::size_t count)
{
    requireOpen();
    if (access_ == Access::Read)
        throw ArchiveError("append on an archive opened for reading");
    if (count == 0)
        return;
    // The batch starts after the last whole record, so a partial record at the end is overwritten.
    const std::int64_t first = recordCount();
    if (first + static_cast<std::int64_t>(count) > INT32_MAX)
        throw ArchiveError("archive too large");
    const std::int64_t offset = offsetOf(first);
    bufferCount_ = 0;
    // Only the first append since open() saves the tail past the last whole record and the length
    // before it; later appends extend the same batch.
    if (!appending_) {
        appendTail_.resize(static_cast<std::size_t>(length_ - offset));
        if (!appendTail_.empty() && readAll(fd_, appendTail_.data(), appendTail_.size(), offset) !=
                                        static_cast<std::int64_t>(appendTail_.size()))
            fail("read before append");
        appendStart_ = length_;
        appending_ = true;
    }
    if (!writeAll(fd_, reinterpret_cast<const std::uint8_t*>(records), count * RecordSize, offset)) {
        const int error = errno;
        undoAppends();
        fail("append", error);
    }
    written_ = true;
    // The disk starts on these records now, while the caller makes the next ones, so that sync()
    // waits only for the last. Only a hint: where it is not done, sync() writes everything.
    platform::fileCalls().syncFileRange(fd_, offset, static_cast<off_t>(count * RecordSize));
    length_ = std::max(length_, offset + static_cast<std::int64_t>(count * RecordSize));
    pointer_ = static_cast<std::int32_t>(first + static_cast<std::int64_t>(count));
}

bool ArchiveFile::undoAppends() noexcept
{
    if (!appending_ || fd_ < 0)
        return true;
    appending_ = false;
    bufferCount_ = 0;
    // wholeEnd is where the first append began, the start of the tail it wrote over.
    const std::int64_t wholeEnd = offsetOf(appendStart_ / static_cast<std::int64_t>(RecordSize));
    bool undone = appendTail_.empty() || writeAll(fd_, appendTail_.data(), appendTail_.size(), wholeEnd);
    int truncated;
    // The cut is retried on EINTR; any other failure leaves undone false.
    while ((truncated = platform::fileCalls().ftruncate(fd_, appendStart_)) != 0 && errno == EINTR) {
    }
    undone = undone && truncated == 0 && platform::fileCalls().fdatasync(fd_) == 0;
    // written_ stays set when the undo was incomplete, so close() still syncs what is there.
    written_ = written_ && !undone;
    length_ = appendStart_;
    appendTail_.clear();
    // The pointer is pulled back inside the shortened file.
    pointer_ = std::min(pointer_, static_cast<std::int32_t>(recordCount()));
    return undone;
}

void ArchiveFile::sync()
{
    requireOpen();
    // Nothing is synced when no write happened since the last sync.
    if (written_ && platform::fileCalls().fdatasync(fd_) != 0)
        fail("sync");
    written_ = false; // nothing left for close() to sync
}

void ArchiveFile::restoreAfterFailedWrite(std::int64_t offset, const std::vector<std::uint8_t>& previous)
{
    // The restore's own result is ignored, because the caller throws the original write error
    // either way.
    if (!previous.empty())
        writeAll(fd_, previous.data(), previous.size(), offset);
    // length_ still holds the length from before the failed write, so the cut removes anything the
    // write added.
    while (platform::fileCalls().ftruncate(fd_, length_) != 0 && errno == EINTR) {
    }
}

void ArchiveFile::close()
{
    if (fd_ < 0)
        return;
    const int fd = fd_;
    // The object counts as closed before anything can throw, so the destructor does not retry a
    // failing close().
    fd_ = -1;
    locked_ = false;
    bufferCount_ = 0;
    // Records written by this action reach the disk before the user is told they are saved.
    const bool synced = !written_ || platform::fileCalls().fdatasync(fd) == 0;
    // Saved now because close() below may overwrite errno.
    const int syncError = errno;
    // An EINTR from close is taken as closed, not as a failure.
    if (platform::fileCalls().close(fd) != 0 && errno != EINTR)
        fail("close");
    // A sync failure is reported only after the descriptor is released.
    if (!synced)
        fail("sync", syncError);
}

void ArchiveFile::closeQuietly() noexcept
{
    // Errors are ignored and nothing is synced; this runs on error paths and in the destructor.
    if (fd_ >= 0)
        platform::fileCalls().close(fd_);
    fd_ = -1;
    locked_ = false;
    bufferCount_ = 0;
}

} // namespace brivanto
