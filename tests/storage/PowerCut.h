#pragma once

#include "platform/FileCalls.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

#include <mutex>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// What a power cut leaves of a folder. A recorder put in place of the storage code's file calls
// notes every change made under one root folder (data written, names made, moved and removed,
// folders made and removed) and every sync; a replay then rebuilds the root as a power cut after
// any number of those changes could leave it, on a file system that keeps only what was synced:
//  - a file's data is on the disk once the file was synced after it was written;
//  - a name (a new file, a rename, a removal, a folder made or removed) is on the disk once its
//    folder was synced after it; a rename between two folders once both were;
//  - anything else may be lost, each change on its own, and a write is lost or kept a page at a
//    time, so a record across two pages can come back half old, half new.
// Changes made under the root other than through the recorder are an error of the code under test.
namespace power_cut {

struct Change
{
    enum Kind
    {
        Write,
        Truncate,
        Name,   // a new file named in `folder`
        Unname, // a name removed from `folder`
        Rename, // `folder`/`name` to `toFolder`/`toName`
        MakeFolder,
        RemoveFolder,
        SyncFile,
        SyncFolder
    };
    Change(Kind k = Write, int i = -1, QString f = {}, QString n = {})
        : kind(k), inode(i), folder(std::move(f)), name(std::move(n))
    {}

    Kind kind = Write;
    int inode = -1;
    QString folder, name;     // relative to the root; "" is the root itself
    QString toFolder, toName; // Rename
    qint64 offset = 0;        // Write: where; Truncate: the new length
    QByteArray bytes;         // Write

    bool isSync() const { return kind == SyncFile || kind == SyncFolder; }
};

struct Entry
{
    bool folder = false;
    int inode = -1;
};

// A folder tree: each folder by its path relative to the root, each file's data by its inode.
struct Tree
{
    QMap<QString, QMap<QString, Entry>> folders{{QString(), {}}};
    QMap<int, QByteArray> data;

    static QString join(const QString& folder, const QString& name)
    {
        return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
    }

    // Applies one change; one that cannot be made on this tree (its file or folder was lost) is
    // left out, as the file system would never have seen it.
    void apply(const Change& c)
    {
        switch (c.kind) {
        case Change::Write: {
            if (!data.contains(c.inode))
                return;
            QByteArray& bytes = data[c.inode];
            if (bytes.size() < c.offset + c.bytes.size())
                bytes.resize(c.offset + c.bytes.size(), '\0');
            std::copy(c.bytes.cbegin(), c.bytes.cend(), bytes.begin() + c.offset);
            return;
        }
        case Change::Truncate:
            if (data.contains(c.inode))
                data[c.inode].resize(c.offset, '\0');
            return;
        case Change::Name:
            if (!folders.contains(c.folder))
                return;
            folders[c.folder][c.name] = {false, c.inode};
            if (!data.contains(c.inode))
                data.insert(c.inode, {});
            return;
        case Change::Unname:
            if (folders.contains(c.folder) && folders[c.folder].value(c.name).folder == false)
                folders[c.folder].remove(c.name);
            return;
        case Change::Rename: {
            if (!folders.contains(c.folder) || !folders.contains(c.toFolder) || !folders[c.folder].contains(c.name))
                return;
            const Entry moved = folders[c.folder].take(c.name);
            folders[c.toFolder][c.toName] = moved;
            return;
        }
        case Change::MakeFolder: {
            const QString path = join(c.folder, c.name);
            if (!folders.contains(c.folder) || folders.contains(path))
                return;
            folders[c.folder][c.name] = {true, -1};
            folders.insert(path, {});
            return;
        }
        case Change::RemoveFolder: {
            const QString path = join(c.folder, c.name);
            if (!folders.contains(path) || !folders[path].isEmpty())
                return;
            folders.remove(path);
            folders[c.folder].remove(c.name);
            return;
        }
        case Change::SyncFile:
        case Change::SyncFolder:
            return;
        }
    }

    // The tree as it is on the disk under `root`.
    static Tree read(const QString& root, int& nextInode)
    {
        Tree tree;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        QVector<QString> paths;
        while (it.hasNext())
            paths.append(QDir(root).relativeFilePath(it.next()));
        std::sort(paths.begin(), paths.end());
        for (const QString& path : paths) {
            const QFileInfo info(root + QLatin1Char('/') + path);
            const QString folder = path.contains(QLatin1Char('/')) ? path.section(QLatin1Char('/'), 0, -2) : QString();
            if (info.isDir() && !info.isSymLink()) {
                tree.folders[folder][info.fileName()] = {true, -1};
                tree.folders.insert(path, {});
            } else {
                QFile file(info.filePath());
                file.open(QIODevice::ReadOnly);
                const int inode = nextInode++;
                tree.folders[folder][info.fileName()] = {false, inode};
                tree.data.insert(inode, file.readAll());
            }
        }
        return tree;
    }

    // Every file by its path, with its data.
    QMap<QString, QByteArray> files() const
    {
        QMap<QString, QByteArray> all;
        addFiles(QString(), all);
        return all;
    }

    // Writes the tree into the empty folder `root`.
    bool write(const QString& root) const { return writeFolder(root, QString()); }

private:
    void addFiles(const QString& folder, QMap<QString, QByteArray>& all) const
    {
        for (auto it = folders[folder].cbegin(); it != folders[folder].cend(); ++it) {
            if (it->folder)
                addFiles(join(folder, it.key()), all);
            else
                all.insert(join(folder, it.key()), data.value(it->inode));
        }
    }

    bool writeFolder(const QString& root, const QString& folder) const
    {
        for (auto it = folders[folder].cbegin(); it != folders[folder].cend(); ++it) {
            const QString path = root + QLatin1Char('/') + join(folder, it.key());
            if (it->folder) {
                if (!QDir().mkpath(path) || !writeFolder(root, join(folder, it.key())))
                    return false;
            } else {
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write(data.value(it->inode)) != data.value(it->inode).size())
                    return false;
            }
        }
        return true;
    }
};

// Records the changes made under `root` while it is the file calls in use.
class Recorder final : public brivanto::platform::FileCalls
{
public:
    explicit Recorder(const QString& root)
        : root_(QFileInfo(root).canonicalFilePath()), before_(Tree::read(root_, nextInode_)), live_(before_)
    {
        for (auto folder = live_.folders.cbegin(); folder != live_.folders.cend(); ++folder)
            for (auto it = folder->cbegin(); it != folder->cend(); ++it)
                if (!it->folder)
                    inodeOf_.insert(Tree::join(folder.key(), it.key()), it->inode);
        brivanto::platform::setFileCalls(this);
    }
    ~Recorder() override { brivanto::platform::setFileCalls(nullptr); }

    const Tree& before() const { return before_; }
    // The step the change under test has reached, named in the label of each sync after it.
    void setStep(const QString& step) { step_ = step; }
    // Makes sync call number `n` (from 0) do nothing, as code without that sync would.
    void dropSync(int n) { dropped_ = n; }
    // Leaves out every sync whose label holds `fragment` (a file's name).
    void dropSyncsOf(const QString& fragment) { droppedFragment_ = fragment; }
    // For each sync made (or dropped): the step it came in and what it synced.
    const QStringList& syncLabels() const { return syncLabels_; }
    const QVector<Change>& changes() const { return changes_; }
    // Whatever changed under the root without going through the recorder.
    QStringList untracked() const
    {
        int ignored = 0;
        const QMap<QString, QByteArray> disk = Tree::read(root_, ignored).files();
        const QMap<QString, QByteArray> recorded = live_.files();
        QStringList differences;
        for (auto it = disk.cbegin(); it != disk.cend(); ++it)
            if (!recorded.contains(it.key()) || recorded.value(it.key()) != it.value())
                differences.append(it.key());
        for (auto it = recorded.cbegin(); it != recorded.cend(); ++it)
            if (!disk.contains(it.key()))
                differences.append(it.key());
        return differences;
    }

    int open(const char* path, int flags, mode_t mode) override
    {
        const std::lock_guard lock(mutex_); // the storage code syncs several files at once
        const std::optional<QString> relative = inside(path);
        const bool existed = relative && inodeOf_.contains(*relative);
        const int fd = FileCalls::open(path, flags, mode);
        if (fd < 0 || !relative)
            return fd;
        if (flags & O_DIRECTORY) {
            folderOf_.insert(fd, *relative);
            return fd;
        }
        if (!existed && (flags & O_CREAT)) {
            const int inode = nextInode_++;
            record({Change::Name, inode, parentOf(*relative), nameOf(*relative)});
            inodeOf_.insert(*relative, inode);
        } else if (existed && (flags & O_TRUNC) && (flags & O_ACCMODE) != O_RDONLY) {
            Change c{Change::Truncate, inodeOf_.value(*relative)};
            c.offset = 0;
            record(c);
        }
        if (inodeOf_.contains(*relative))
            fileOf_.insert(fd, inodeOf_.value(*relative));
        pathOf_.insert(fd, *relative);
        return fd;
    }
    int close(int fd) override
    {
        const std::lock_guard lock(mutex_); // the storage code syncs several files at once
        pathOf_.remove(fd);
        fileOf_.remove(fd);
        folderOf_.remove(fd);
        return FileCalls::close(fd);
    }
    ssize_t write(int fd, const void* data, size_t size) override
    {
        const std::lock_guard lock(mutex_); // the storage code syncs several files at once
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        const ssize_t n = FileCalls::write(fd, data, size);
        if (n > 0)
            recordWrite(fd, static_cast<const char*>(data), n, at);
        return n;
    }
    ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) override
    {
        const std::lock_guard lock(mutex_); // the storage code syncs several files at once
        const ssize_t n = FileCalls::pwrite(fd, data, size, offset);
        if (n > 0)
            recordWrite(fd, static_cast<const char*>(data), n, offset);
        return n;
    }
    int ftruncate(int fd, off_t length) override
    {
        const std::lock_guard lock(mutex_); // the storage code syncs several files at once
        const int result = FileCalls::ftruncate(fd, length);
        if (result == 0 && fileOf_.contains(fd)) {
            Change c{Change::Truncate, fileOf_.value(fd)};
            c.offset = length;
            record(c);
        }
        return result;
    }
    int fsync(int fd) override
    {
        const std::lock_guard lock(mutex_);
        return dropping(fd) ? 0 : sync(fd, FileCalls::fsync(fd));
    }
    int fdatasync(int fd) override
    {
        const std::lock_guard lock(mutex_);
        return dropping(fd) ? 0 : sync(fd, FileCalls::fdatasync(fd));
    }
    int rename(const char* from, const char* to) override
    {
        const std::lock_guard lock(mutex_); // the storage code syncs several files at once
        const std::optional<QString> a = inside(from), b = inside(to);
        const int result = FileCalls::rename(from, to);
        if (result != 0)
            return result;
        if (a && b) {
            Change c{Change::Rename, -1, parentOf(*a), nameOf(*a)};
            c.toFolder = parentOf(*b);
            c.toName = nameOf(*b);
            record(c);
            if (inodeOf_.contains(*a))
                inodeOf_.insert(*b, inodeOf_.take(*a));
            else
                inodeOf_.remove(*b);
        } else if (a) {
            record({Change::Unname, -1, parentOf(*a), nameOf(*a)});
            inodeOf_.remove(*a);
        } else if (b) {
            // A file that comes from elsewhere arrives whole, as it is now.
            const int inode = nextInode_++;
            QFile file(QString::fromLocal8Bit(to));
            file.open(QIODevice::ReadOnly);
            Change write{Change::Write, inode};
            write.bytes = file.readAll();
            record({Change::Name, inode, parentOf(*b), nameOf(*b)});
            record(write);
            record({Change::SyncFile, inode});
            inodeOf_.insert(*b, inode);
        }
        return result;
    }
    int unlink(const char* path) override
    {
        const std::lock_guard lock(mutex_); // the storage code syncs several files at once
        const int result = FileCalls::unlink(path);
        if (result == 0)
            if (const std::optional<QString> relative = inside(path)) {
                record({Change::Unname, -1, parentOf(*relative), nameOf(*relative)});
                inodeOf_.remove(*relative);
            }
        return result;
    }
    int mkdir(const char* path, mode_t mode) override
    {
        const std::lock_guard lock(mutex_); // the storage code syncs several files at once
        const int result = FileCalls::mkdir(path, mode);
        if (result == 0)
            if (const std::optional<QString> relative = inside(path))
                record({Change::MakeFolder, -1, parentOf(*relative), nameOf(*relative)});
        return result;
    }
    int rmdir(const char* path) override
    {
        const std::lock_guard lock(mutex_); // the storage code syncs several files at once
        const int result = FileCalls::rmdir(path);
        if (result == 0)
            if (const std::optional<QString> relative = inside(path))
                record({Change::RemoveFolder, -1, parentOf(*relative), nameOf(*relative)});
        return result;
    }

private:
    static QString parentOf(const QString& relative)
    {
        return relative.contains(QLatin1Char('/')) ? relative.section(QLatin1Char('/'), 0, -2) : QString();
    }
    static QString nameOf(const QString& relative) { return relative.section(QLatin1Char('/'), -1); }

    // The path relative to the root, for a path under it; the folder part is resolved as the
    // system resolves it, the last part is taken as it is.
    std::optional<QString> inside(const char* path) const
    {
        const QFileInfo info(QString::fromLocal8Bit(path));
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (folder.isEmpty())
            return std::nullopt;
        const QString full = folder + QLatin1Char('/') + info.fileName();
        if (full == root_)
            return QString();
        if (!full.startsWith(root_ + QLatin1Char('/')))
            return std::nullopt;
        return full.mid(root_.size() + 1);
    }

    void record(const Change& c)
    {
        live_.apply(c);
        changes_.append(c);
    }

    void recordWrite(int fd, const char* data, ssize_t size, off_t at)
    {
        if (!fileOf_.contains(fd) || at < 0)
            return;
        // A page at a time: a power cut may keep some pages of one write and lose others.
        static constexpr qint64 Page = 4096;
        qint64 done = 0;
        while (done < size) {
            const qint64 offset = at + done;
            const qint64 length = std::min<qint64>(size - done, Page - offset % Page);
            Change c{Change::Write, fileOf_.value(fd)};
            c.offset = offset;
            c.bytes = QByteArray(data + done, length);
            record(c);
            done += length;
        }
    }

    // Labels the sync call on `fd`, and whether it is the one to leave out.
    bool dropping(int fd)
    {
        const QString what = folderOf_.contains(fd) ? QStringLiteral("cartella \"%1\"").arg(folderOf_.value(fd))
                                                    : QStringLiteral("file \"%1\"").arg(pathOf_.value(fd));
        syncLabels_.append(step_ + QStringLiteral(" -> ") + what);
        return int(syncLabels_.size()) - 1 == dropped_ ||
               (!droppedFragment_.isEmpty() && what.contains(droppedFragment_));
    }

    int sync(int fd, int result)
    {
        if (result == 0) {
            if (fileOf_.contains(fd))
                record({Change::SyncFile, fileOf_.value(fd)});
            else if (folderOf_.contains(fd))
                record({Change::SyncFolder, -1, folderOf_.value(fd)});
        }
        return result;
    }

    QString root_;
    int nextInode_ = 1;
    Tree before_;
    Tree live_;
    QVector<Change> changes_;
    QMap<QString, int> inodeOf_; // file path -> inode
    QMap<int, int> fileOf_;      // descriptor -> inode
    QMap<int, QString> folderOf_; // descriptor -> folder
    QMap<int, QString> pathOf_;   // descriptor -> file
    QString step_;
    int dropped_ = -1;
    std::recursive_mutex mutex_;
    QStringList syncLabels_;
    QString droppedFragment_;
};

// Whether change `i` of the first `count` is on the disk: a sync that covers it came after it.
inline bool synced(const QVector<Change>& changes, int i, int count)
{
    const Change& c = changes[i];
    if (c.isSync())
        return true;
    bool from = false, to = false;
    for (int j = i + 1; j < count; ++j) {
        const Change& s = changes[j];
        switch (c.kind) {
        case Change::Write:
        case Change::Truncate:
            if (s.kind == Change::SyncFile && s.inode == c.inode)
                return true;
            break;
        case Change::Rename:
            from = from || (s.kind == Change::SyncFolder && s.folder == c.folder);
            to = to || (s.kind == Change::SyncFolder && s.folder == c.toFolder);
            if (from && to)
                return true;
            break;
        default:
            if (s.kind == Change::SyncFolder && s.folder == c.folder)
                return true;
            break;
        }
    }
    return false;
}

// The changes among the first `count` that a power cut may lose.
inline QVector<int> unsynced(const QVector<Change>& changes, int count)
{
    QVector<int> lost;
    for (int i = 0; i < count; ++i)
        if (!synced(changes, i, count))
            lost.append(i);
    return lost;
}

// The tree after a power cut once the first `count` changes were made: every synced change, and
// of the others only those in `kept`.
inline Tree afterPowerCut(const Tree& before, const QVector<Change>& changes, int count, const QSet<int>& kept)
{
    Tree tree = before;
    for (int i = 0; i < count; ++i)
        if (kept.contains(i) || synced(changes, i, count))
            tree.apply(changes[i]);
    return tree;
}

// What a power cut may keep of the unsynced changes, at least: none of them; each alone; all.
inline QVector<QSet<int>> keptSets(const QVector<int>& lost)
{
    QVector<QSet<int>> sets{{}};
    for (int i : lost)
        sets.append(QSet<int>{i});
    if (lost.size() > 1)
        sets.append(QSet<int>(lost.cbegin(), lost.cend()));
    return sets;
}

} // namespace power_cut
