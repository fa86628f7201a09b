/*
 * Each FileCalls method forwards to the POSIX call of the same name, and fileCalls() returns
 * whichever instance the file-scope pointer selects, the built-in one by default. Only open adds a
 * flag and retries after a signal; every other call returns the system's result and errno as they
 * are.
 */
#include "platform/FileCalls.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivanto::platform {
namespace {
// The built-in instance, which setFileCalls falls back to.
FileCalls systemCalls;
FileCalls* current = &systemCalls;
} // namespace

int FileCalls::open(const char* path, int flags, mode_t mode)
{
    // Opening is retried while a signal interrupts it, and O_CLOEXEC keeps the descriptor from
    // passing to programs that are exec'd.
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int FileCalls::close(int fd)
{
    return ::close(fd);
}

ssize_t FileCalls::write(int fd, const void* data, size_t size)
{
    return ::write(fd, data, size);
}

ssize_t FileCalls::pwrite(int fd, const void* data, size_t size, off_t offset)
{
    return ::pwrite(fd, data, size, offset);
}

int FileCalls::ftruncate(int fd, off_t length)
{
    return ::ftruncate(fd, length);
}

int FileCalls::syncFileRange(int fd, off_t offset, off_t size)
{
    // SYNC_FILE_RANGE_WRITE starts writeback of the range's dirty pages without waiting for it to
    // finish.
    return ::sync_file_range(fd, offset, size, SYNC_FILE_RANGE_WRITE);
}

int FileCalls::fsync(int fd)
{
    return ::fsync(fd);
}

int FileCalls::fdatasync(int fd)
{
    return ::fdatasync(fd);
}

int FileCalls::rename(const char* from, const char* to)
{
    return ::rename(from, to);
}

int FileCalls::unlink(const char* path)
{
    return ::unlink(path);
}

int FileCalls::mkdir(const char* path, mode_t mode)
{
    return ::mkdir(path, mode);
}

int FileCalls::rmdir(const char* path)
{
    return ::rmdir(path);
}

FileCalls& fileCalls()
{
    return *current;
}

void setFileCalls(FileCalls* calls)
{
    // nullptr puts the built-in calls back, so the pointer is never null.
    current = calls ? calls : &systemCalls;
}

} // namespace brivanto::platform
