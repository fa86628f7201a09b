#pragma once

#include "storage/ArchiveFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace brivanto {

// Who holds an archive for a change, as its lock file names them.
struct LockHolder
{
    QString user;
    QString computer;
    qint64 process = 0;
    QDateTime since; // UTC
};

QByteArray serializeLockHolder(const LockHolder& holder);
// Empty for a file that this program did not write whole (one being written, or cut short).
std::optional<LockHolder> parseLockHolder(const QByteArray& bytes);

// The lock file beside the archive: "<archive>.in_uso". It does not end in ".gdt", so it is never
// listed as an archive, and no journal has its name.
QString lockFilePath(const QString& archivePath);

// The holder of the archive's lock file; empty when there is none.
std::optional<LockHolder> archiveHolder(const QString& archivePath);
// "In uso da mario su PC-CUCINA dalle 10:42.", for the list of archives.
QString holderLine(const LockHolder& holder);

// A change refused because the archive could not be held: another workstation holds it, or its
// lock file could not be made. userText() says which, in the user's words.
class ArchiveLockError : public ArchiveError
{
public:
    ArchiveLockError(const std::string& what, QString userText)
        : ArchiveError(what), userText_(std::move(userText))
    {}
    const QString& userText() const { return userText_; }

private:
    QString userText_;
};

// The exclusive lock file of an archive, held for one change beside the record file's lock. A lock
// call may succeed without excluding another computer (a share mounted without a lock service);
// a file created with O_CREAT|O_EXCL is created by one workstation only, also on such shares, and
// names its holder for the others. It is removed when the holder goes; it is never synced
// (see createLockFile).
class ArchiveLockFile
{
public:
    ArchiveLockFile() = default;
    ~ArchiveLockFile();
    ArchiveLockFile(ArchiveLockFile&& other) noexcept;
    ArchiveLockFile& operator=(ArchiveLockFile&& other) noexcept;

    // Takes the lock file of the archive at `archivePath`, before its record file is opened for
    // the change: the record file's length is then read once no other workstation writes. A lock
    // file whose process is gone on this computer is removed; one that another holder keeps is
    // waited for like the record file's lock (the wait observer hears it, and the lock timeout
    // ends it); one from another computer older than StaleAfterSeconds is put to the user, who
    // waits or takes it over. Throws ArchiveLockError when refused. Where the folder takes no new
    // file, nothing is held: see refuseWithoutLock.
    static ArchiveLockFile take(const QString& archivePath);
    bool held() const { return !path_.isEmpty(); }
    // Once the record file is open for the change: where this holds no lock file and the record
    // file's lock was not placed either, the change is refused (ArchiveLockError), never made
    // unlocked.
    void refuseWithoutLock(const ArchiveFile& file) const;

    // Opens the archive for reading once no holder is changing it: a reader that finds the lock
    // file of a live holder closes, waits as for the record file's lock, and opens again. Lock
    // files whose holder is gone, or looks gone, are read past and left to a change. True when
    // the one read past was left by a process gone on this computer: a change that crashed, which
    // the caller may clear as it clears the change's journal.
    static bool openForReading(ArchiveFile& file, const QString& archivePath);

    // A lock file from another computer older than this may have been left by a crash or a power
    // cut there: the user is asked.
    static constexpr int StaleAfterSeconds = 120;

    // Asks whether to take over the archive from the holder the text names; true to take it over,
    // false to wait. Without a question set, nothing is taken over.
    using TakeOverQuestion = std::function<bool(const QString& question)>;
    static void setTakeOverQuestion(TakeOverQuestion question);

    // This computer's name as lock files give it. Tests: another name makes this process another
    // workstation; an empty one restores the system's.
    static QString thisComputer();
    static void setComputerNameForTesting(const QString& name);

private:
    ArchiveLockFile(QString path, QByteArray bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {}
    void release() noexcept;

    QString path_;
    QByteArray bytes_;   // what this holder wrote into it
    int refusal_ = 0;    // why there is no lock file: the folder's refusal
};

} // namespace brivanto
