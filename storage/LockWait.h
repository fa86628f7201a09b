#pragma once

#include "storage/ArchiveFile.h"

namespace brivanto {

// Places the lock `access` asks for on the archive file open at `fd`: shared for reading,
// exclusive for writing. True once placed. False at once where the file system cannot lock at all
// (a network folder without a lock service): the archive is then used unlocked rather than not at
// all. A lock that another program holds is waited for, tried again every few milliseconds; the
// observer set with ArchiveFile::setLockWaitObserver hears when the wait begins and that it ended,
// whichever way it ends, and after ArchiveFile::setLockTimeoutMs the wait gives up with
// ArchiveError.
bool placeArchiveLock(int fd, ArchiveFile::Access access);

// How long a wait for another program's lock lasts before it gives up (ArchiveFile::setLockTimeoutMs).
int archiveLockTimeoutMs();

// Tells the observer set with ArchiveFile::setLockWaitObserver that a wait began (at the first
// begin()), and that it ended, however the waiting stops.
class LockWaitNotice
{
public:
    LockWaitNotice() = default;
    LockWaitNotice(const LockWaitNotice&) = delete;
    LockWaitNotice& operator=(const LockWaitNotice&) = delete;
    ~LockWaitNotice();
    void begin();

private:
    bool waiting_ = false;
};

} // namespace brivanto
