/*
 * Tests ArchiveFile, which reads and writes an archive one fixed-size record at a time. Opening
 * creates a missing file, a record pointer moves with each read and write, a trailing partial
 * record is not counted, and every failure throws ArchiveError and leaves the file's bytes
 * unchanged. Each test starts from a fresh Giochi.gdt in one temporary folder. init() installs an
 * observer that records lock waits, and cleanup() removes every hook and restores the lock
 * timeout. Tests that depend on permissions or file-size limits run their action in a child
 * process, and the concurrency test starts two appender processes.
 */
#include "storage/ArchiveFile.h"
#include "storage/FieldText.h"

#include "tests/support/ChildProcess.h"

#include "TaggedRecord.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brivanto;

namespace {

// Only the name and the for-sale flag are set; every other field keeps its default value, so two
// records with the same title have identical bytes.
GameRecord recordNamed(const QString& title)
{
    GameRecord record;
    textToField(title, record.name);
    writeForSale(record, false);
    return record;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed QVERIFY here returns only from this helper; the failure is still recorded for the
    // test.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array, so comparing it with expected content
    // still fails visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Concatenates the raw bytes of each record, RecordSize apiece, in the layout the tests expect
// ArchiveFile to write. For example, three titles give 3 * RecordSize bytes, so a whole file can
// be compared byte for byte.
QByteArray archiveOf(const QStringList& titles)
{
    QByteArray bytes;
    for (const QString& title : titles) {
        const GameRecord record = recordNamed(title);
        bytes.append(reinterpret_cast<const char*>(&record), RecordSize);
    }
    return bytes;
}

int runUnprivileged(const std::function<int()>& action)
{
    // The child's int result comes back here, so callers compare it with the action's own return
    // codes.
    return brivanto::testing::runInChild(action, true);
}

// 0 when the archive operation failed with ArchiveError, 1 when it succeeded.
int failsWithArchiveError(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const ArchiveError&) {
        // Only ArchiveError maps to 0; any other exception escapes this helper.
        return 0;
    }
    return 1;
}

} // namespace

class TestArchiveFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void openCreatesMissingArchive();
    void pointerFollowsReadsAndWrites();
    void trailingPartialRecordIsOverwrittenByAppend();
    void overwriteKeepsOtherRecords();
    void invalidOperationsFail_data();
    void invalidOperationsFail();
    void readOnlyArchiveIsNeverTouched_data();
    void readOnlyArchiveIsNeverTouched();
    void failedAppendLeavesNoTornRecord();
    void concurrentAppendersKeepEveryRecord();
    void lockRefusals_data();
    void lockRefusals();
    void anotherProgramsLockIsWaitedFor();
    void writeOnReadAccessIsRefused();
    void accessErrorText();

private:
    // Every wait for a lock that open() reports: true when it starts, false when it ends.
    std::shared_ptr<QList<bool>> waits_;
    QTemporaryDir dir_;
    QString path_;
};

void TestArchiveFile::init()
{
    QVERIFY(dir_.isValid());
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0777);
    path_ = dir_.filePath(QStringLiteral("Giochi.gdt"));
    // dir_ lives for the whole test object, so an earlier test's archive must be removed.
    QFile::remove(path_);
    waits_ = std::make_shared<QList<bool>>();
    ArchiveFile::setLockWaitObserver([waits = waits_](bool waiting) { waits->append(waiting); });
}

void TestArchiveFile::cleanup()
{
    ArchiveFile::setLockWaitObserver({});
    ArchiveFile::setLockAttemptForTesting({});
    // lockRefusals shortens the timeout to 50 ms; without this reset, later tests would give up on
    // locks almost at once.
    ArchiveFile::setLockTimeoutMs(10000);
}

void TestArchiveFile::openCreatesMissingArchive()
{
    ArchiveFile archive;
    // Default access creates the file when it is missing.
    archive.open(path_);
    QCOMPARE(archive.recordCount(), 0);
    QVERIFY(archive.atEnd());
    QCOMPARE(archive.position(), 0);
    archive.close();
    QVERIFY(QFile::exists(path_));
    QCOMPARE(QFileInfo(path_).size(), 0);
}

void TestArchiveFile::pointerFollowsReadsAndWrites()
{
    writeFile(path_, archiveOf({"uno", "due", "tre", "quattro", "cinque"}));
    ArchiveFile archive;
    archive.open(path_, ArchiveFile::Access::Read);
    QCOMPARE(archive.recordCount(), 5);
    GameRecord record;
    archive.seek(0);
    archive.read(record);
    // The position counts records, not bytes: one read moves it from 0 to 1.
    QCOMPARE(archive.position(), 1);
    QCOMPARE(fieldToText(record.name), QStringLiteral("uno"));
    archive.seek(4);
    archive.read(record);
    QCOMPARE(archive.position(), 5);
    QVERIFY(archive.atEnd());
    QCOMPARE(fieldToText(record.name), QStringLiteral("cinque"));

    // A visit reads every record in file order, backwards seeks included.
    archive.seek(2);
    archive.read(record);
    QCOMPARE(fieldToText(record.name), QStringLiteral("tre"));
    archive.seek(0);
    QStringList titles;
    while (!archive.atEnd()) {
        archive.read(record);
        titles << fieldToText(record.name);
    }
    QCOMPARE(titles, QStringList({"uno", "due", "tre", "quattro", "cinque"}));
    // The same visit without copying each record.
    archive.seek(1);
    titles.clear();
    while (!archive.atEnd())
        titles << fieldToText(archive.readInPlace().name);
    QCOMPARE(titles, QStringList({"due", "tre", "quattro", "cinque"}));
    QCOMPARE(archive.position(), 5);
    // At the end, readInPlace throws instead of returning a record.
    QVERIFY_THROWS_EXCEPTION(ArchiveError, archive.readInPlace());
    archive.close();

    archive.open(path_);
    archive.seek(archive.recordCount());
    archive.write(recordNamed(QStringLiteral("sei")));
    QCOMPARE(archive.position(), 6);
    QCOMPARE(archive.recordCount(), 6);
    archive.close();
    // The file is exactly six whole records long.
    QCOMPARE(QFileInfo(path_).size(), 6 * qint64(RecordSize));
}

void TestArchiveFile::trailingPartialRecordIsOverwrittenByAppend()
{
    // The 100 bytes after two records are not counted as a record, so recordCount is 2 and the
    // reading loop stops after two.
    writeFile(path_, archiveOf({"uno", "due"}) + QByteArray(100, '\x7F'));
    ArchiveFile archive;
    archive.open(path_);
    QCOMPARE(archive.recordCount(), 2);
    GameRecord record;
    int visited = 0;
    while (!archive.atEnd()) {
        archive.read(record);
        ++visited;
    }
    QCOMPARE(visited, 2);
    archive.seek(archive.recordCount());
    // The append lands at the start of the partial record, and the comparison shows the file ends
    // up as exactly three records with the old bytes gone.
    archive.write(recordNamed(QStringLiteral("tre")));
    QCOMPARE(archive.position(), 3);
    archive.close();
    QCOMPARE(readFile(path_), archiveOf({"uno", "due", "tre"}));
}

void TestArchiveFile::overwriteKeepsOtherRecords()
{
    writeFile(path_, archiveOf({"uno", "due", "tre"}));
    ArchiveFile archive;
    archive.open(path_);
    archive.seek(1);
    archive.write(recordNamed(QStringLiteral("DUE")));
    QCOMPARE(archive.position(), 2);
    // A read after a write sees the new record, not a stale read-ahead.
    archive.seek(0);
    GameRecord record;
    archive.read(record);
    archive.read(record);
    QCOMPARE(fieldToText(record.name), QStringLiteral("DUE"));
    archive.close();
    QCOMPARE(readFile(path_), archiveOf({"uno", "DUE", "tre"}));
}

void TestArchiveFile::invalidOperationsFail_data()
{
    QTest::addColumn<std::function<void(ArchiveFile&)>>("operation");
    QTest::addColumn<bool>("open");
    GameRecord record;
    // Each row pairs an operation with whether the archive is opened before it runs.
    QTest::newRow("negative seek") << std::function<void(ArchiveFile&)>([](ArchiveFile& a) { a.seek(-1); })
                                   << true;
    QTest::newRow("read at end") << std::function<void(ArchiveFile&)>([record](ArchiveFile& a) mutable {
        a.seek(a.recordCount());
        a.read(record);
    }) << true;
    QTest::newRow("read past end") << std::function<void(ArchiveFile&)>([record](ArchiveFile& a) mutable {
        a.seek(7);
        a.read(record);
    }) << true;
    QTest::newRow("count when closed")
        << std::function<void(ArchiveFile&)>([](ArchiveFile& a) { a.recordCount(); }) << false;
    QTest::newRow("pointer when closed")
        << std::function<void(ArchiveFile&)>([](ArchiveFile& a) { a.position(); }) << false;
    QTest::newRow("at end when closed")
        << std::function<void(ArchiveFile&)>([](ArchiveFile& a) { a.atEnd(); }) << false;
    // The parent folder of the open archive's path cannot be opened as an archive.
    QTest::newRow("open a folder") << std::function<void(ArchiveFile&)>([](ArchiveFile& a) {
        a.open(QFileInfo(a.path()).absolutePath());
    }) << true;
}

void TestArchiveFile::invalidOperationsFail()
{
    QFETCH(std::function<void(ArchiveFile&)>, operation);
    QFETCH(bool, open);
    // The 10 trailing bytes give the file a partial record too; the snapshot proves that no failed
    // operation, including a failed open, rewrites any of it.
    writeFile(path_, archiveOf({"uno", "due"}) + QByteArray(10, 'x'));
    const QByteArray before = readFile(path_);
    ArchiveFile archive;
    if (open)
        archive.open(path_);
    QVERIFY_THROWS_EXCEPTION(ArchiveError, operation(archive));
    // close() must also be callable after a failure and on an archive that was never opened.
    archive.close();
    QCOMPARE(readFile(path_), before);
}

void TestArchiveFile::readOnlyArchiveIsNeverTouched_data()
{
    QTest::addColumn<bool>("fileReadOnly");
    QTest::addColumn<bool>("folderReadOnly");
    QTest::addColumn<bool>("fileExists");
    // Columns: file mode 0444, folder mode 0555, and whether the file exists before the attempt.
    QTest::newRow("read-only file") << true << false << true;
    QTest::newRow("read-only folder, existing file") << true << true << true;
    QTest::newRow("read-only folder, missing file") << false << true << false;
}

void TestArchiveFile::readOnlyArchiveIsNeverTouched()
{
    QFETCH(bool, fileReadOnly);
    QFETCH(bool, folderReadOnly);
    QFETCH(bool, fileExists);
    const QByteArray content = archiveOf({"uno", "due"});
    if (fileExists)
        writeFile(path_, content);
    if (fileReadOnly)
        ::chmod(QFile::encodeName(path_).constData(), 0444);
    if (folderReadOnly)
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0555);

    const QString path = path_;
    // The append runs in a child so that the permission bits actually refuse it; result 0 means it
    // threw ArchiveError.
    const int result = runUnprivileged([path] {
        return failsWithArchiveError([path] {
            ArchiveFile archive;
            archive.open(path);
            archive.seek(archive.recordCount());
            archive.write(recordNamed(QStringLiteral("tre")));
            archive.close();
        });
    });
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0777);
    QCOMPARE(result, 0);
    // A refused open must not create the file in a read-only folder.
    QCOMPARE(QFile::exists(path_), fileExists);
    if (fileExists)
        QCOMPARE(readFile(path_), content);
}

void TestArchiveFile::failedAppendLeavesNoTornRecord()
{
    // The disk fills up in the middle of a record: the archive keeps its length and content.
    const QByteArray content = archiveOf({"uno", "due"}) + QByteArray(100, 'x');
    writeFile(path_, content);
    ::chmod(QFile::encodeName(path_).constData(), 0666);
    const QString path = path_;
    // The limit leaves 1000 bytes past the current length, which the test expects to be less than
    // one record, so the append is cut off in the middle of a record.
    const qint64 limit = content.size() + 1000;
    const int result = runUnprivileged([path, limit] {
        // With SIGXFSZ ignored, going over the limit makes the write fail with an error instead of
        // killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{rlim_t(limit), rlim_t(limit)};
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            return 91;
        ArchiveFile archive;
        if (failsWithArchiveError([&] { archive.open(path); }) == 0)
            return 92;
        return failsWithArchiveError([&] {
            archive.seek(archive.recordCount());
            archive.write(recordNamed(QStringLiteral("tre")));
            archive.close();
        });
    });
    QCOMPARE(result, 0);
    // The file still ends in the original 100 stray bytes: the cut-off write must leave neither a
    // torn record nor a changed length.
    QCOMPARE(readFile(path_), content);
}

void TestArchiveFile::concurrentAppendersKeepEveryRecord()
{
    constexpr int PerWriter = 150;
    QProcess first;
    QProcess second;
    const QStringList args1{path_, QStringLiteral("1"), QString::number(PerWriter)};
    const QStringList args2{path_, QStringLiteral("2"), QString::number(PerWriter)};
    // Without the nolock argument, each appender opens, seeks to the end, writes one record and
    // closes, once per record, through the real locks.
    first.start(QStringLiteral(APPENDER_PATH), args1);
    second.start(QStringLiteral(APPENDER_PATH), args2);
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    ArchiveFile archive;
    archive.open(path_, ArchiveFile::Access::Read);
    QCOMPARE(archive.recordCount(), 2 * PerWriter);
    QCOMPARE(QFileInfo(path_).size(), 2 * PerWriter * qint64(RecordSize));
    QSet<QString> seen;
    GameRecord record;
    while (!archive.atEnd()) {
        archive.read(record);
        // The name begins with "writer/sequence" before a '|'. The record is rebuilt from that tag
        // and compared in full, so bytes mixed in from the other writer fail the check.
        const QString tag = fieldToText(record.name).section(QLatin1Char('|'), 0, 0);
        const int writer = tag.section(QLatin1Char('/'), 0, 0).toInt();
        const int sequence = tag.section(QLatin1Char('/'), 1, 1).toInt();
        const GameRecord expected = taggedRecord(writer, sequence);
        QVERIFY2(std::memcmp(&record, &expected, RecordSize) == 0, qPrintable(tag));
        seen.insert(tag);
    }
    // 300 distinct tags in 300 records means no record was lost or written twice.
    QCOMPARE(seen.size(), 2 * PerWriter);
}

void TestArchiveFile::lockRefusals_data()
{
    // What the lock call answers, attempt after attempt (the last answer repeats), and what open()
    // then does: work (locked or not) or give up with the archive access error.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("waits");
    QTest::newRow("network folder without lock service (ENOLCK)") << QList<int>{ENOLCK} << true << false;
    QTest::newRow("file system without locks (EOPNOTSUPP)") << QList<int>{EOPNOTSUPP} << true << false;
    QTest::newRow("lock call not implemented (ENOSYS)") << QList<int>{ENOSYS} << true << false;
    QTest::newRow("lock kind unknown to the kernel (EINVAL)") << QList<int>{EINVAL} << true << false;
    QTest::newRow("interrupted, then placed") << QList<int>{EINTR, 0} << true << false;
    QTest::newRow("held by another program, released") << QList<int>{EAGAIN, EAGAIN, 0} << true << true;
    QTest::newRow("held by another program (EAGAIN) past the limit") << QList<int>{EAGAIN} << false << true;
    QTest::newRow("held by another program (EACCES) past the limit") << QList<int>{EACCES} << false << true;
}

void TestArchiveFile::lockRefusals()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, opens);
    QFETCH(bool, waits);
    const QByteArray content = archiveOf({"uno"});
    writeFile(path_, content);
    // The short timeout makes the "past the limit" rows give up quickly.
    ArchiveFile::setLockTimeoutMs(50);
    auto script = std::make_shared<QList<int>>(answers);
    ArchiveFile::setLockAttemptForTesting([script](int, ArchiveFile::Access) {
        // Answers are consumed until one is left, which then repeats. For example, {EAGAIN,
        // EAGAIN, 0} answers EAGAIN twice and then 0 on every later attempt.
        return script->size() > 1 ? script->takeFirst() : script->front();
    });

    ArchiveFile archive;
    auto append = [&] {
        archive.open(path_);
        archive.seek(archive.recordCount());
        archive.write(recordNamed(QStringLiteral("due")));
        archive.close();
    };
    if (opens) {
        append();
        QCOMPARE(readFile(path_), archiveOf({"uno", "due"}));
    } else {
        QVERIFY_THROWS_EXCEPTION(ArchiveError, append());
        // Giving up leaves the archive closed.
        QVERIFY(!archive.isOpen());
        QCOMPARE(readFile(path_), content);
    }
    // The wait cursor comes only for another program's lock, and always goes away again.
    QCOMPARE(*waits_, waits ? QList<bool>({true, false}) : QList<bool>());
}

void TestArchiveFile::anotherProgramsLockIsWaitedFor()
{
    writeFile(path_, archiveOf({"uno"}));
    // The lock is held through a separate open file description. OFD locks conflict even within
    // one process, which classic process-owned fcntl locks would not.
    const int holder = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(holder >= 0);
    struct flock request
    {
    };
    request.l_type = F_WRLCK;
    // l_start and l_len stay zero from the empty initializer, so the lock covers the whole file.
    request.l_whence = SEEK_SET;
    QCOMPARE(::fcntl(holder, F_OFD_SETLK, &request), 0);
    // Closing the descriptor releases the lock after 200 ms, well within the 10-second timeout
    // that cleanup() restores.
    std::thread release([holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::close(holder);
    });
    ArchiveFile archive;
    // Read access also waits for the write lock, and the observer sees exactly one start and one
    // end of that wait.
    archive.open(path_, ArchiveFile::Access::Read);
    release.join();
    QCOMPARE(archive.recordCount(), 1);
    archive.close();
    QCOMPARE(*waits_, QList<bool>({true, false}));
}

void TestArchiveFile::writeOnReadAccessIsRefused()
{
    const QByteArray content = archiveOf({"uno", "due"});
    writeFile(path_, content);
    ArchiveFile archive;
    archive.open(path_, ArchiveFile::Access::Read);
    archive.seek(archive.recordCount());
    // Writing through read access is refused both at the append position and over an existing
    // record.
    QVERIFY_THROWS_EXCEPTION(ArchiveError, archive.write(recordNamed(QStringLiteral("tre"))));
    archive.seek(0);
    QVERIFY_THROWS_EXCEPTION(ArchiveError, archive.write(recordNamed(QStringLiteral("UNO"))));
    archive.close();
    QCOMPARE(readFile(path_), content);
}

void TestArchiveFile::accessErrorText()
{
    // A line feed before each carriage return, twice: the text every archive screen shows.
    QCOMPARE(archiveAccessErrorText(),
             QString::fromUtf8("Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
                               "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                               "installazione del programma."));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestArchiveFile)
#include "tst_archive_file.moc"
