/*
 * Registers an SQLite file layer for the store beside the archive, under the name storeVfsName
 * returns. Files are opened as plain descriptors with O_NOFOLLOW, read and written at offsets in
 * loops that retry EINTR, and synced through platform::fileCalls. A file this layer created also
 * gets its folder synced at its first sync, so its new name is durable. Locking is left out, and
 * questions about names, time, randomness and access pass to the system's default VFS. Files
 * without a name are refused.
 */
#include "storage/StoreVfs.h"

#include "platform/FileCalls.h"

#include <QByteArray>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivanto {
namespace {

constexpr char VfsName[] = "brivanto-registro";

// SQLite allocates szOsFile bytes for each open file and passes them as an sqlite3_file pointer.
// `base` must come first so that `of` can cast back.
struct StoreFile
{
    sqlite3_file base;
    int fd;
    // Set when open may have created the file; cleared only once a folder sync succeeds.
    bool syncFolderOnFirstSync;
    // The file's folder, kept for that sync; folderOf cuts it to 1023 bytes plus the terminator.
    char folder[1024];
};

StoreFile& of(sqlite3_file* file)
{
    return *reinterpret_cast<StoreFile*>(file);
}

int syncFolderOf(const char* folder)
{
    // A folder that cannot be opened is reported like a failed folder sync.
    const int fd = platform::fileCalls().open(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return SQLITE_IOERR_DIR_FSYNC;
    const int result = platform::fileCalls().fsync(fd);
    platform::fileCalls().close(fd);
    return result == 0 ? SQLITE_OK : SQLITE_IOERR_DIR_FSYNC;
}

void folderOf(const char* path, char (&folder)[1024])
{
    const QByteArray dir = QFileInfo(QString::fromLocal8Bit(path)).absolutePath().toLocal8Bit();
    std::strncpy(folder, dir.constData(), sizeof folder - 1);
    folder[sizeof folder - 1] = '\0';
}

int closeFile(sqlite3_file* file)
{
    platform::fileCalls().close(of(file).fd);
    return SQLITE_OK;
}

int readFile(sqlite3_file* file, void* data, int size, sqlite3_int64 offset)
{
    auto* out = static_cast<char*>(data);
    int done = 0;
    while (done < size) {
        // Reads until size bytes have arrived or the file ends; a result of 0 means end of file.
        const ssize_t got = ::pread(of(file).fd, out + done, size_t(size - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return SQLITE_IOERR_READ;
        if (got == 0)
            break;
        done += int(got);
    }
    if (done < size) {
        // SQLite expects the missing part zeroed.
        std::memset(out + done, 0, size_t(size - done));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int writeFile(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset)
{
    const auto* in = static_cast<const char*>(data);
    int done = 0;
    while (done < size) {
        const ssize_t put = platform::fileCalls().pwrite(of(file).fd, in + done, size_t(size - done), off_t(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        // An error, or a write of no bytes, ends the loop. ENOSPC maps to SQLITE_FULL so that
        // SQLite reports a full disk.
        if (put <= 0)
            return errno == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        done += int(put);
    }
    return SQLITE_OK;
}

int truncateFile(sqlite3_file* file, sqlite3_int64 size)
{
    return platform::fileCalls().ftruncate(of(file).fd, off_t(size)) == 0 ? SQLITE_OK : SQLITE_IOERR_TRUNCATE;
}

int syncFile(sqlite3_file* file, int flags)
{
    StoreFile& f = of(file);
    // SQLITE_SYNC_DATAONLY asks only for the data, so fdatasync is enough.
    const int result = (flags & SQLITE_SYNC_DATAONLY) ? platform::fileCalls().fdatasync(f.fd)
                                                      : platform::fileCalls().fsync(f.fd);
    if (result != 0)
        return SQLITE_IOERR_FSYNC;
    // Every sync tries the folder sync again until it succeeds, because the flag clears only
    // afterwards.
    if (f.syncFolderOnFirstSync) {
        if (const int folder = syncFolderOf(f.folder); folder != SQLITE_OK)
            return folder;
        f.syncFolderOnFirstSync = false;
    }
    return SQLITE_OK;
}

int fileSize(sqlite3_file* file, sqlite3_int64* size)
{
    struct stat status{};
    if (::fstat(of(file).fd, &status) != 0)
        return SQLITE_IOERR_FSTAT;
    *size = status.st_size;
    return SQLITE_OK;
}

// No locks: the archive's lock and lock file serialize every use of the store.
int lockFile(sqlite3_file*, int)
{
    return SQLITE_OK;
}

int checkReservedLock(sqlite3_file*, int* reserved)
{
    *reserved = 0;
    return SQLITE_OK;
}

int fileControl(sqlite3_file*, int, void*)
{
    // SQLITE_NOTFOUND tells SQLite that no file control is handled here.
    return SQLITE_NOTFOUND;
}

int sectorSize(sqlite3_file*)
{
    return 4096;
}

// As the system's own layer says of local disks: a write never harms bytes it does not cover.
int deviceCharacteristics(sqlite3_file*)
{
    return SQLITE_IOCAP_POWERSAFE_OVERWRITE;
}

// Version 1 methods: lockFile serves as both xLock and xUnlock, and the shared-memory and
// memory-map entries are null.
const sqlite3_io_methods FileMethods = {
    1,           closeFile,   readFile,   writeFile, truncateFile, syncFile, fileSize, lockFile, lockFile,
    checkReservedLock, fileControl, sectorSize, deviceCharacteristics, nullptr, nullptr, nullptr, nullptr,
    nullptr,     nullptr,
};

sqlite3_vfs* systemVfs()
{
    // sqlite3_vfs_find(nullptr) gives the default VFS. Registering this layer with 0 as the second
    // argument keeps that default, so the lookup still finds the system's layer.
    static sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return vfs;
}

int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    StoreFile& f = of(file);
    // pMethods stays null on failure, so SQLite does not call xClose on a file that was never
    // opened.
    f.base.pMethods = nullptr;
    if (!name)
        return SQLITE_CANTOPEN; // temporary files stay in memory
    int openFlags = O_NOFOLLOW;
    if (flags & SQLITE_OPEN_READWRITE)
        openFlags |= O_RDWR;
    else
        openFlags |= O_RDONLY;
    if (flags & SQLITE_OPEN_CREATE)
        openFlags |= O_CREAT;
    if (flags & SQLITE_OPEN_EXCLUSIVE)
        openFlags |= O_EXCL;
    // A file that may be made here gets its folder synced with it; opening one that exists costs
    // one folder sync more, at its first sync only.
    const bool existed = ::access(name, F_OK) == 0;
    const int fd = platform::fileCalls().open(name, openFlags, 0644);
    if (fd < 0)
        return SQLITE_CANTOPEN;
    f.fd = fd;
    // Example: a journal file that SQLite creates gets its folder synced, but opening the store
    // again does not.
    f.syncFolderOnFirstSync = !existed && (flags & SQLITE_OPEN_CREATE);
    folderOf(name, f.folder);
    // The requested flags are reported back as granted.
    if (outFlags)
        *outFlags = flags;
    f.base.pMethods = &FileMethods;
    return SQLITE_OK;
}

int deleteFile(sqlite3_vfs*, const char* name, int syncFolder)
{
    // A missing file gives SQLITE_IOERR_DELETE_NOENT, which SQLite treats as already deleted.
    if (platform::fileCalls().unlink(name) != 0)
        return errno == ENOENT ? SQLITE_IOERR_DELETE_NOENT : SQLITE_IOERR_DELETE;
    // A nonzero syncFolder asks for the removal itself to be made durable.
    if (!syncFolder)
        return SQLITE_OK;
    char folder[1024];
    folderOf(name, folder);
    return syncFolderOf(folder);
}

int accessFile(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return systemVfs()->xAccess(systemVfs(), name, flags, result);
}

int fullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return systemVfs()->xFullPathname(systemVfs(), name, size, out);
}

int randomness(sqlite3_vfs*, int size, char* out)
{
    return systemVfs()->xRandomness(systemVfs(), size, out);
}

int sleepFor(sqlite3_vfs*, int microseconds)
{
    return systemVfs()->xSleep(systemVfs(), microseconds);
}

int currentTime(sqlite3_vfs*, double* now)
{
    return systemVfs()->xCurrentTime(systemVfs(), now);
}

int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return systemVfs()->xCurrentTimeInt64(systemVfs(), now);
}

int lastError(sqlite3_vfs*, int, char*)
{
    return errno;
}

sqlite3_vfs makeVfs()
{
    sqlite3_vfs vfs{};
    // Version 2 adds xCurrentTimeInt64; the system-call overrides of version 3 are not offered.
    vfs.iVersion = 2;
    vfs.szOsFile = sizeof(StoreFile);
    vfs.mxPathname = 1024;
    vfs.zName = VfsName;
    vfs.xOpen = openFile;
    vfs.xDelete = deleteFile;
    vfs.xAccess = accessFile;
    vfs.xFullPathname = fullPathname;
    vfs.xRandomness = randomness;
    vfs.xSleep = sleepFor;
    vfs.xCurrentTime = currentTime;
    vfs.xGetLastError = lastError;
    vfs.xCurrentTimeInt64 = currentTimeInt64;
    return vfs;
}

} // namespace

const char* storeVfsName()
{
    static std::once_flag registered;
    // call_once registers the layer a single time, even with several threads. The vfs is static
    // because SQLite keeps the pointer after registration.
    std::call_once(registered, [] {
        static sqlite3_vfs vfs = makeVfs();
        sqlite3_vfs_register(&vfs, 0);
    });
    return VfsName;
}

} // namespace brivanto
