#include "storage/ArchiveLockFile.h"

#include "platform/Clock.h"
#include "platform/FileCalls.h"
#include "platform/Formats.h"
#include "storage/ArchiveFolder.h"
#include "storage/LockWait.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QSysInfo>
#include <QUrl>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace brivanto {
namespace {

constexpr char Header[] = "brivanto in uso 1";
constexpr char Footer[] = "fine";
constexpr auto PollInterval = std::chrono::milliseconds(20);

ArchiveLockFile::TakeOverQuestion& takeOverQuestion()
{
    static ArchiveLockFile::TakeOverQuestion question;
    return question;
}

QString& computerNameForTesting()
{
    static QString name;
    return name;
}

QString thisUser()
{
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

QDateTime nowUtc()
{
    return platform::Clocks::current().now().toUTC();
}

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}


// Creates the lock file with `bytes`. 0, or the errno of the failure; a file that could not be
// written whole is removed again. It is never synced: it excludes through its exclusive creation,
// which the file server makes at once, not through the disk. A power cut that loses it loses its
// holder too; one that keeps it leaves the lock of a holder from before the boot, which is gone.
int createLockFile(const QString& path, const QByteArray& bytes)
{
    platform::FileCalls& calls = platform::fileCalls();
    const QByteArray name = native(path);
    const int fd = calls.open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return errno;
    int error = 0;
    for (qsizetype done = 0; done < bytes.size() && error == 0;) {
        const ssize_t n = calls.write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n == 0)
            error = ENOSPC;
        else if (errno != EINTR)
            error = errno;
    }
    if (calls.close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0)
        calls.unlink(name.constData());
    return error;
}

// What a look at the lock file found.
struct LockFound
{
    bool exists = false;
    QByteArray bytes;
    std::optional<LockHolder> holder;
    QDateTime since; // the holder's time, or the file's for one that does not parse
};

LockFound readLockFile(const QString& path)
{
    LockFound found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // One this user may not read names nobody, but holds the archive all the same.
        found.exists = file.exists();
        found.since = QFileInfo(path).lastModified().toUTC();
        return found;
    }
    found.exists = true;
    found.bytes = file.read(4096);
    found.holder = parseLockHolder(found.bytes);
    found.since = found.holder ? found.holder->since : QFileInfo(path).lastModified().toUTC();
    return found;
}

enum class Holding
{
    Live,      // a holder at work, or one that cannot be told from it yet
    Gone,      // its process is gone on this computer
    Abandoned, // from another computer, or unreadable, and older than the bound: the user decides
};

// When this computer started, from the kernel's own count: a lock file of this computer from
// before then names a process that a power cut or a restart ended, whatever runs under its number.
QDateTime bootTime()
{
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : stat.readAll().split('\n'))
        if (line.startsWith("btime "))
            return QDateTime::fromSecsSinceEpoch(line.mid(6).trimmed().toLongLong(), QTimeZone::utc());
    return {};
}

bool processGone(qint64 process)
{
    if (process <= 0 || process > INT_MAX)
        return false;
    return ::kill(pid_t(process), 0) != 0 && errno == ESRCH;
}

Holding holdingOf(const LockFound& found)
{
    if (found.holder && found.holder->computer == ArchiveLockFile::thisComputer())
        return processGone(found.holder->process) || found.holder->since < bootTime() ? Holding::Gone : Holding::Live;
    const qint64 age = found.since.isValid() ? found.since.secsTo(nowUtc()) : 0;
    return age > ArchiveLockFile::StaleAfterSeconds ? Holding::Abandoned : Holding::Live;
}

// Removes the lock file only while it still holds `bytes`, so that a holder who took the archive
// meanwhile (after the user's answer, say) keeps its lock file. True once it is gone.
bool removeIfUnchanged(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        if (file.read(4096) != bytes)
            return false;
        file.close();
    } else if (!file.exists()) {
        return true;
    } else if (!bytes.isEmpty()) {
        return false; // it was readable when judged: another holder's now
    }
    return platform::fileCalls().unlink(native(path).constData()) == 0 || errno == ENOENT;
}

QString describeSince(const QDateTime& since)
{
    const QDateTime local = since.toLocalTime();
    QString text = QStringLiteral("dalle ") + local.time().toString(QStringLiteral("HH:mm"));
    if (local.date() != nowUtc().toLocalTime().date())
        text += QStringLiteral(" del ") + platform::shortDate(local.date());
    return text;
}

// "mario su PC-CUCINA dalle 10:42"
QString describeHolder(const LockFound& found)
{
    const QString who = found.holder ? found.holder->user + QStringLiteral(" su ") + found.holder->computer
                                     : QStringLiteral("un'altra postazione");
    return found.since.isValid() ? who + QLatin1Char(' ') + describeSince(found.since) : who;
}

QString inUseText(const LockFound& found)
{
    return QStringLiteral("Attenzione: l'archivio \u00E8 in uso da ") + describeHolder(found) +
           QStringLiteral(".\r\n\r\nNessuna modifica \u00E8 stata fatta: riprovare quando l'archivio sar\u00E0 "
                          "libero.");
}

QString takeOverText(const LockFound& found)
{
    return QStringLiteral("L'archivio \u00E8 in uso da ") + describeHolder(found) +
           QStringLiteral(". Se quel computer \u00E8 stato spento o il programma si \u00E8 chiuso senza "
                          "terminare il lavoro, l'archivio resta riservato a quella postazione finch\u00E9 "
                          "non lo si prende in carico.\r\n\r\nSi vuole prendere in carico l'archivio da "
                          "questa postazione? Rispondere S\u00EC solo se su quel computer nessuno lo sta "
                          "usando; rispondere No per attendere che si liberi.");
}

QString cannotReserveText(int error)
{
    return QStringLiteral("Attenzione: non \u00E8 stato possibile riservare l'archivio per la modifica. ") +
           describeCreateFailure(error) + QStringLiteral("\r\n\r\nNessuna modifica \u00E8 stata fatta.");
}

// The refusals of a folder that takes no new file: the record file's lock, where placed, is then
// the only one.
bool folderTakesNoFiles(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

bool askTakeOver(const LockFound& found)
{
    return takeOverQuestion() && takeOverQuestion()(takeOverText(found));
}

class Deadline
{
public:
    Deadline() { restart(); }
    void restart()
    {
        end_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(archiveLockTimeoutMs());
    }
    bool passed() const { return std::chrono::steady_clock::now() >= end_; }

private:
    std::chrono::steady_clock::time_point end_;
};

} // namespace

QByteArray serializeLockHolder(const LockHolder& holder)
{
    QByteArray out = Header;
    out += "\nutente " + QUrl::toPercentEncoding(holder.user);
    out += "\ncomputer " + QUrl::toPercentEncoding(holder.computer);
    out += "\nprocesso " + QByteArray::number(holder.process);
    out += "\ndalle " + holder.since.toUTC().toString(Qt::ISODate).toLatin1();
    out += '\n';
    out += Footer;
    out += '\n';
    return out;
}

std::optional<LockHolder> parseLockHolder(const QByteArray& bytes)
{
    const QByteArrayList lines = bytes.split('\n');
    if (lines.size() != 7 || lines[0] != Header || lines[5] != Footer || !lines[6].isEmpty())
        return std::nullopt;
    const auto value = [&lines](int line, const char* key) -> std::optional<QByteArray> {
        const QByteArray prefix = QByteArray(key) + ' ';
        if (!lines[line].startsWith(prefix))
            return std::nullopt;
        return lines[line].mid(prefix.size());
    };
    const auto user = value(1, "utente");
    const auto computer = value(2, "computer");
    const auto process = value(3, "processo");
    const auto since = value(4, "dalle");
    if (!user || !computer || !process || !since)
        return std::nullopt;
    LockHolder holder;
    holder.user = QUrl::fromPercentEncoding(*user);
    holder.computer = QUrl::fromPercentEncoding(*computer);
    bool number = false;
    holder.process = process->toLongLong(&number);
    holder.since = QDateTime::fromString(QString::fromLatin1(*since), Qt::ISODate);
    if (!number || !holder.since.isValid())
        return std::nullopt;
    return holder;
}

QString lockFilePath(const QString& archivePath)
{
    return archivePath + QStringLiteral(".in_uso");
}

std::optional<LockHolder> archiveHolder(const QString& archivePath)
{
    const LockFound found = readLockFile(lockFilePath(archivePath));
    if (!found.exists)
        return std::nullopt;
    return found.holder ? *found.holder : LockHolder{{}, {}, 0, found.since};
}

QString holderLine(const LockHolder& holder)
{
    LockFound found;
    found.exists = true;
    if (!holder.computer.isEmpty())
        found.holder = holder;
    found.since = holder.since;
    return QStringLiteral("In uso da ") + describeHolder(found) + QLatin1Char('.');
}

ArchiveLockFile ArchiveLockFile::take(const QString& archivePath)
{
    const QString path = lockFilePath(archivePath);
    Deadline deadline;
    std::optional<LockWaitNotice> wait;
    bool asked = false;
    for (;;) {
        const LockHolder me{thisUser(), thisComputer(), qint64(::getpid()), nowUtc()};
        const QByteArray bytes = serializeLockHolder(me);
        const int error = createLockFile(path, bytes);
        if (error == 0)
            return ArchiveLockFile(path, bytes);
        if (error != EEXIST) {
            if (folderTakesNoFiles(error)) {
                ArchiveLockFile none;
                none.refusal_ = error;
                return none;
            }
            throw ArchiveLockError(std::string("lock file: ") + std::strerror(error), cannotReserveText(error));
        }
        const LockFound found = readLockFile(path);
        if (!found.exists)
            continue; // removed meanwhile: try again at once
        const Holding holding = holdingOf(found);
        if (holding == Holding::Gone && removeIfUnchanged(path, found.bytes))
            continue;
        if (holding == Holding::Abandoned && !asked) {
            asked = true;
            wait.reset(); // no wait cursor over the question
            if (askTakeOver(found) && removeIfUnchanged(path, found.bytes))
                continue;
            deadline.restart();
        }
        // Waited for once at least, however short the timeout: the holder may be about to finish.
        if (wait && deadline.passed())
            throw ArchiveLockError("archive held by another workstation", inUseText(found));
        if (!wait)
            wait.emplace();
        wait->begin();
        std::this_thread::sleep_for(PollInterval);
    }
}

bool ArchiveLockFile::openForReading(ArchiveFile& file, const QString& archivePath)
{
    const QString path = lockFilePath(archivePath);
    Deadline deadline;
    LockWaitNotice wait;
    for (bool waited = false;; waited = true) {
        file.open(archivePath, ArchiveFile::Access::Read);
        const LockFound found = readLockFile(path);
        const Holding holding = found.exists ? holdingOf(found) : Holding::Live;
        if (!found.exists || holding != Holding::Live)
            return found.exists && holding == Holding::Gone;
        file.close();
        if (waited && deadline.passed())
            throw ArchiveLockError("archive held by another workstation", inUseText(found));
        wait.begin();
        std::this_thread::sleep_for(PollInterval);
    }
}

void ArchiveLockFile::refuseWithoutLock(const ArchiveFile& file) const
{
    if (!held() && !file.isLocked())
        throw ArchiveLockError("neither lock", cannotReserveText(refusal_ != 0 ? refusal_ : ENOLCK));
}

ArchiveLockFile::~ArchiveLockFile()
{
    release();
}

ArchiveLockFile::ArchiveLockFile(ArchiveLockFile&& other) noexcept
    : path_(std::move(other.path_)), bytes_(std::move(other.bytes_)), refusal_(other.refusal_)
{
    other.path_.clear();
}

ArchiveLockFile& ArchiveLockFile::operator=(ArchiveLockFile&& other) noexcept
{
    if (this != &other) {
        release();
        path_ = std::move(other.path_);
        bytes_ = std::move(other.bytes_);
        refusal_ = other.refusal_;
        other.path_.clear();
    }
    return *this;
}

void ArchiveLockFile::release() noexcept
{
    if (path_.isEmpty())
        return;
    // A lock file that another workstation's user took over is theirs now. Where the removal
    // fails the file stays, naming this process: this computer clears it once the process is
    // gone, and another asks its user.
    removeIfUnchanged(path_, bytes_);
    path_.clear();
}

void ArchiveLockFile::setTakeOverQuestion(TakeOverQuestion question)
{
    takeOverQuestion() = std::move(question);
}

QString ArchiveLockFile::thisComputer()
{
    return computerNameForTesting().isEmpty() ? QSysInfo::machineHostName() : computerNameForTesting();
}

void ArchiveLockFile::setComputerNameForTesting(const QString& name)
{
    computerNameForTesting() = name;
}

} // namespace brivanto
