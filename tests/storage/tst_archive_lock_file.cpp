#include "platform/Clock.h"
#include "platform/FileCalls.h"
#include "storage/ArchiveLockFile.h"
#include "storage/GameArchive.h"

#include "tests/support/ChildProcess.h"

#include "DeletionFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brivanto;
using namespace deletion_fixture;

// Beside the record file's lock, which a share without a lock service grants to every computer at
// once, each change holds a lock file that names its holder. What a holder left behind is cleared
// or put to the user; what a live holder keeps is waited for and never written under.
namespace {

// "Now" is 10:43 today; the lock files of the tests were taken at 10:42 or long before.
class TestClock final : public platform::Clock
{
public:
    QDateTime now() const override { return QDateTime(QDate::currentDate(), QTime(10, 43)); }
};

QDateTime todayAt(int hour, int minute)
{
    return QDateTime(QDate::currentDate(), QTime(hour, minute)).toUTC();
}

GameRecord recordOf(const QString& title)
{
    GameRecord record;
    std::memcpy(&record, recordBytes(title).constData(), RecordSize);
    return record;
}

qint64 goneProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// File calls of a disk that fills up, or fails, at one call.
class FailingCalls final : public platform::FileCalls
{
public:
    QString failing;
    int error = ENOSPC;
    ssize_t write(int fd, const void* data, size_t size) override
    {
        if (failing == QLatin1String("write"))
            return fail();
        if (failing == QLatin1String("write short"))
            return FileCalls::write(fd, data, size / 2) > 0 ? 0 : -1;
        return FileCalls::write(fd, data, size);
    }
    // A share reports what it could not write when the file is closed.
    int close(int fd) override
    {
        if (failing != QLatin1String("close") || failedClose_)
            return FileCalls::close(fd);
        failedClose_ = true;
        FileCalls::close(fd);
        return fail();
    }

private:
    bool failedClose_ = false;
    int fail() const
    {
        errno = error;
        return -1;
    }
};

const QString DiskFull = QString::fromUtf8(
    "Attenzione: non è stato possibile riservare l'archivio per la modifica. Lo spazio su disco è "
    "esaurito.\r\n\r\nNessuna modifica è stata fatta.");

} // namespace

class TestArchiveLockFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void holderRoundTrip();
    void leftOrKeptLockFile_data();
    void leftOrKeptLockFile();
    void failureWhileCreatingTheLockFile_data();
    void failureWhileCreatingTheLockFile();
    void neitherLockRefusesTheChange_data();
    void neitherLockRefusesTheChange();

private:
    void writeLockFile(const LockHolder& holder);
    QStringList folderFiles() const;

    std::unique_ptr<QTemporaryDir> dir_;
    QString archive_;
    TestClock clock_;
    std::unique_ptr<platform::ScopedSeam<platform::Clock>> clockSeam_;
};

void TestArchiveLockFile::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    ::chmod(QFile::encodeName(dir_->path()).constData(), 0777);
    archive_ = dir_->filePath(QStringLiteral("Giochi.gdt"));
    QVERIFY(writeFile(archive_, archiveOf({"Gioco 1", "Gioco 2"})));
    ::chmod(QFile::encodeName(archive_).constData(), 0666);
    clockSeam_ = std::make_unique<platform::ScopedSeam<platform::Clock>>(clock_);
    ArchiveFile::setLockTimeoutMs(150);
}

void TestArchiveLockFile::cleanup()
{
    clockSeam_.reset();
    ArchiveFile::setLockTimeoutMs(10000);
    ArchiveFile::setLockAttemptForTesting({});
    ArchiveFile::setLockWaitObserver({});
    ArchiveLockFile::setTakeOverQuestion({});
    platform::setFileCalls(nullptr);
}

void TestArchiveLockFile::writeLockFile(const LockHolder& holder)
{
    QVERIFY(writeFile(lockFilePath(archive_), serializeLockHolder(holder)));
}

QStringList TestArchiveLockFile::folderFiles() const
{
    return QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden);
}

void TestArchiveLockFile::holderRoundTrip()
{
    const LockHolder holder{"mario rossi", QString::fromUtf8("PC-CUCINA è"), 4242, todayAt(10, 42)};
    const QByteArray bytes = serializeLockHolder(holder);
    const std::optional<LockHolder> back = parseLockHolder(bytes);
    QVERIFY(back);
    QCOMPARE(back->user, holder.user);
    QCOMPARE(back->computer, holder.computer);
    QCOMPARE(back->process, holder.process);
    QCOMPARE(back->since, holder.since);
    // A lock file caught while its holder writes it, or cut short by a crash, names nobody.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut)
        QVERIFY2(!parseLockHolder(bytes.left(cut)), qPrintable(QString::number(cut)));
    QCOMPARE(lockFilePath(archive_), archive_ + ".in_uso");
    QVERIFY(!lockFilePath(archive_).endsWith(".gdt", Qt::CaseInsensitive));
}

void TestArchiveLockFile::leftOrKeptLockFile_data()
{
    // A lock file found beside the archive, and what a save and a reader then do. The lock file
    // names "mario" at 10:42 (one minute ago) or at 8:00; the user, asked, waits or takes over.
    QTest::addColumn<bool>("thisComputer");
    QTest::addColumn<bool>("processGone");
    QTest::addColumn<bool>("longAgo");
    QTest::addColumn<bool>("takeOver");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("read");
    QTest::newRow("this computer, its process gone") << true << true << true << false << false << true << true;
    QTest::newRow("this computer, its process alive")
        << true << false << true << false << false << false << false;
    QTest::newRow("another computer, a minute ago")
        << false << false << false << true << false << false << false;
    QTest::newRow("another computer, long ago, the user waits")
        << false << false << true << false << true << false << true;
    QTest::newRow("another computer, long ago, the user takes over")
        << false << false << true << true << true << true << true;
}

void TestArchiveLockFile::leftOrKeptLockFile()
{
    QFETCH(bool, thisComputer);
    QFETCH(bool, processGone);
    QFETCH(bool, longAgo);
    QFETCH(bool, takeOver);
    QFETCH(bool, asked);
    QFETCH(bool, saved);
    QFETCH(bool, read);
    const QString computer = thisComputer ? ArchiveLockFile::thisComputer() : QStringLiteral("PC-CUCINA");
    const QString since = longAgo ? QStringLiteral("08:00") : QStringLiteral("10:42");
    writeLockFile({"mario", computer, processGone ? goneProcess() : qint64(::getpid()),
                   longAgo ? todayAt(8, 0) : todayAt(10, 42)});
    const QByteArray lockBytes = readFile(lockFilePath(archive_));
    const QByteArray before = readFile(archive_);
    QStringList questions;
    ArchiveLockFile::setTakeOverQuestion([&](const QString& question) {
        questions << question;
        return takeOver;
    });
    int waits = 0;
    ArchiveFile::setLockWaitObserver([&waits](bool waiting) { waits += waiting ? 1 : 0; });
    const QString inUse = QStringLiteral("l'archivio \u00E8 in uso da mario su ") + computer +
                          QStringLiteral(" dalle ") + since + QLatin1Char('.');

    // A reader reads past a lock file whose holder is gone or looks gone. It leaves another
    // computer's there, and clears one that a crash left on this computer, as it finishes the
    // crashed change.
    try {
        ArchiveFile reader;
        GameArchive::openForReading(reader, archive_);
        QVERIFY(read);
        QCOMPARE(reader.recordCount(), 2);
        QCOMPARE(waits, 0);
    } catch (const ArchiveLockError& refused) {
        QVERIFY(!read);
        QVERIFY2(refused.userText().startsWith(QStringLiteral("Attenzione: ") + inUse),
                 qPrintable(refused.userText()));
        QCOMPARE(waits, 1);
    }
    QCOMPARE(QFileInfo::exists(lockFilePath(archive_)), !processGone);
    if (!processGone)
        QCOMPARE(readFile(lockFilePath(archive_)), lockBytes);
    QVERIFY(questions.isEmpty());

    waits = 0;
    try {
        const SaveResult result =
            GameArchive(archive_).saveRecord(0, {}, recordOf(QStringLiteral("Gioco 3")), {});
        QVERIFY(saved);
        QCOMPARE(result.outcome, SaveOutcome::Appended);
        QCOMPARE(readFile(archive_), archiveOf({"Gioco 1", "Gioco 2", "Gioco 3"}));
        QCOMPARE(folderFiles(), QStringList{"Giochi.gdt"});
    } catch (const ArchiveLockError& refused) {
        QVERIFY(!saved);
        QCOMPARE(refused.userText(), QStringLiteral("Attenzione: ") + inUse +
                                         QStringLiteral("\r\n\r\nNessuna modifica \u00E8 stata fatta: "
                                                        "riprovare quando l'archivio sar\u00E0 libero."));
        QCOMPARE(readFile(archive_), before);
        QCOMPARE(readFile(lockFilePath(archive_)), lockBytes);
        QCOMPARE(waits, 1);
    }
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY2(questions.front().startsWith(QStringLiteral("L'archivio \u00E8 in uso da mario su PC-CUCINA "
                                                             "dalle 08:00. ")),
                 qPrintable(questions.front()));
}

void TestArchiveLockFile::failureWhileCreatingTheLockFile_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("disk full at the write") << "write" << ENOSPC << DiskFull;
    QTest::newRow("disk full: the write stops short") << "write short" << 0 << DiskFull;
    QTest::newRow("disk full, said by the share at the close") << "close" << ENOSPC << DiskFull;
    QTest::newRow("the share fails at the close")
        << "close" << EIO
        << QString::fromUtf8("Attenzione: non è stato possibile riservare l'archivio per la modifica. Il file "
                             "system ha rifiutato l'operazione (codice 5).\r\n\r\nNessuna modifica è stata "
                             "fatta.");
}

void TestArchiveLockFile::failureWhileCreatingTheLockFile()
{
    QFETCH(QString, failing);
    QFETCH(int, error);
    QFETCH(QString, message);
    const QByteArray before = readFile(archive_);
    FailingCalls calls;
    calls.failing = failing;
    calls.error = error;
    platform::setFileCalls(&calls);
    QString shown;
    try {
        GameArchive(archive_).saveRecord(0, {}, recordOf(QStringLiteral("Gioco 3")), {});
    } catch (const ArchiveLockError& refused) {
        shown = refused.userText();
    }
    platform::setFileCalls(nullptr);
    QCOMPARE(shown, message);
    QCOMPARE(readFile(archive_), before);
    QCOMPARE(folderFiles(), QStringList{"Giochi.gdt"}); // no half-written lock file stays
}

void TestArchiveLockFile::neitherLockRefusesTheChange_data()
{
    // The folder takes no new file (it belongs to another user), so there is no lock file. With
    // the record file's lock the save gets as far as its journal, which the folder does not take
    // either: the save fails as a folder without write permission fails, and changes nothing.
    // Without that lock it is refused as unlocked first.
    QTest::addColumn<bool>("lockService");
    QTest::newRow("the record file locks") << true;
    QTest::newRow("no lock service either") << false;
}

void TestArchiveLockFile::neitherLockRefusesTheChange()
{
    QFETCH(bool, lockService);
    const QByteArray before = readFile(archive_);
    ::chmod(QFile::encodeName(dir_->path()).constData(), 0555);
    const QString archive = archive_;
    const int result = brivanto::testing::runInChild(
        [&] {
            if (!lockService)
                ArchiveFile::setLockAttemptForTesting([](int, ArchiveFile::Access) { return ENOLCK; });
            try {
                GameArchive(archive).saveRecord(0, {}, recordOf(QStringLiteral("Gioco 3")), {});
                return 0;
            } catch (const ArchiveLockError& refused) {
                return refused.userText().contains(QStringLiteral("Mancano i privilegi di scrittura")) ? 1 : 2;
            } catch (const ArchiveError&) {
                return 3;
            }
        },
        true);
    ::chmod(QFile::encodeName(dir_->path()).constData(), 0777);
    QCOMPARE(result, lockService ? 3 : 1);
    QCOMPARE(readFile(archive_), before);
    QCOMPARE(folderFiles(), QStringList{"Giochi.gdt"});
}

QTEST_GUILESS_MAIN(TestArchiveLockFile)
#include "tst_archive_lock_file.moc"
