#pragma once

#include <sys/types.h>

namespace brivanto::platform {

// The system calls with which the program changes an archive's files: every write, name change and
// sync of the storage code goes through here. The program uses the system's own; tests put in calls
// that also record each change, to rebuild a folder as a power cut would leave it (what was synced
// is kept, what was not may be lost).
class FileCalls
{
public:
    virtual ~FileCalls() = default;

    virtual int open(const char* path, int flags, mode_t mode = 0);
    virtual int close(int fd);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual ssize_t pwrite(int fd, const void* data, size_t size, off_t offset);
    virtual int ftruncate(int fd, off_t length);
    // Only a hint that the bytes may start on their way to the disk; it makes nothing durable.
    virtual int syncFileRange(int fd, off_t offset, off_t size);
    virtual int fsync(int fd);
    virtual int fdatasync(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int unlink(const char* path);
    virtual int mkdir(const char* path, mode_t mode);
    virtual int rmdir(const char* path);
};

// The calls in use: the system's own unless a test put others in.
FileCalls& fileCalls();
// Tests: makes `calls` the calls in use, or the system's own again with nullptr. Not thread-safe:
// set it before a change starts.
void setFileCalls(FileCalls* calls);

} // namespace brivanto::platform
