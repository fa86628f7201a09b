#include "storage/LockWait.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>

namespace brivanto {
namespace {

int lockTimeoutMs = 10000;

int systemLockAttempt(int fd, ArchiveFile::Access access)
{
    struct flock request
    {
    };
    request.l_type = access == ArchiveFile::Access::Read ? F_RDLCK : F_WRLCK;
    request.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &request) == 0 ? 0 : errno;
}

ArchiveFile::LockAttempt& lockAttempt()
{
    static ArchiveFile::LockAttempt attempt;
    return attempt;
}

ArchiveFile::LockWaitObserver& lockWaitObserver()
{
    static ArchiveFile::LockWaitObserver observer;
    return observer;
}

// The refusals that mean another program holds a lock on the file. Every other refusal (ENOLCK,
// EOPNOTSUPP, ENOSYS, EINVAL from a file system or kernel without these locks) means that the
// file cannot be locked at all.
bool heldByAnotherProgram(int error)
{
    return error == EAGAIN || error == EACCES;
}

} // namespace

LockWaitNotice::~LockWaitNotice()
{
    if (waiting_ && lockWaitObserver())
        lockWaitObserver()(false);
}

void LockWaitNotice::begin()
{
    if (!waiting_ && lockWaitObserver())
        lockWaitObserver()(true);
    waiting_ = true;
}

int archiveLockTimeoutMs()
{
    return lockTimeoutMs;
}

void ArchiveFile::setLockTimeoutMs(int ms)
{
    lockTimeoutMs = ms;
}

void ArchiveFile::setLockWaitObserver(LockWaitObserver observer)
{
    lockWaitObserver() = std::move(observer);
}

void ArchiveFile::setLockAttemptForTesting(LockAttempt attempt)
{
    lockAttempt() = std::move(attempt);
}

bool placeArchiveLock(int fd, ArchiveFile::Access access)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockTimeoutMs);
    LockWaitNotice wait;
    for (;;) {
        const int refusal = lockAttempt() ? lockAttempt()(fd, access) : systemLockAttempt(fd, access);
        if (refusal == 0)
            return true;
        if (refusal == EINTR)
            continue;
        if (!heldByAnotherProgram(refusal))
            return false; // this file system cannot lock: work unlocked
        if (std::chrono::steady_clock::now() >= deadline)
            throw ArchiveError(std::string("lock timeout: ") + std::strerror(refusal));
        wait.begin();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace brivanto
