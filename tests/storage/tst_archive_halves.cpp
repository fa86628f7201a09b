// Reading a whole archive through two openings: the halves come from one file only, and only
// where the archive is in memory.
#include "storage/ArchiveHalves.h"
#include "storage/GameArchive.h"

#include "TaggedRecord.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

using namespace brivanto;

namespace {

// 1.35 MB, 330 pages: enough for the look at the page cache to see a part of the file missing.
constexpr int Count = 400;
constexpr int SplitFrom = 8;

QByteArray bytesOf(const GameRecord& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), qsizetype(RecordSize));
}

QByteArray archiveBytes()
{
    QByteArray bytes;
    for (int sequence = 1; sequence <= Count; ++sequence)
        bytes += bytesOf(taggedRecord(1, sequence));
    return bytes;
}

// What one visit of the archive read, both halves joined in file order, and whether there were two.
struct Visit
{
    QByteArray records;
    bool inHalves = false;
};

Visit visitEveryRecord(const QString& path)
{
    ArchiveHalves halves(path, SplitFrom);
    Visit visit;
    visit.inHalves = halves.second() != nullptr;
    const auto parts = halves.readBoth([](ArchiveFile& archive, int from, int to) {
        QByteArray read;
        for (int index = from; index < to; ++index)
            read += bytesOf(archive.readInPlace());
        return read;
    });
    visit.records = parts[0] + parts[1];
    return visit;
}

// Every lock succeeds and excludes nobody, as on a share mounted without a lock service; `change`
// runs while the second reading opening of the archive places its lock, as another workstation's
// change would land between the two openings.
class LocksThatDoNotExclude
{
public:
    explicit LocksThatDoNotExclude(std::function<void()> change)
    {
        ArchiveFile::setLockAttemptForTesting(
            [this, change = std::move(change)](int, ArchiveFile::Access access) {
                if (access == ArchiveFile::Access::Read && !changing_ && ++readings_ == 2) {
                    changing_ = true;
                    change();
                    changing_ = false;
                }
                return 0;
            });
    }
    ~LocksThatDoNotExclude() { ArchiveFile::setLockAttemptForTesting({}); }
    LocksThatDoNotExclude(const LocksThatDoNotExclude&) = delete;
    LocksThatDoNotExclude& operator=(const LocksThatDoNotExclude&) = delete;

private:
    int readings_ = 0;
    bool changing_ = false;
};

// Only the part [from, to) of the file (fractions of its length) stays in the page cache, as after
// a restart of the computer followed by a reading of that part alone (no read-ahead).
bool keepOnlyInPageCache(const QString& path, double from, double to)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const off_t length = ::lseek(fd, 0, SEEK_END);
    const off_t start = off_t(double(length) * from);
    QByteArray kept(qsizetype(double(length) * to) - qsizetype(start), Qt::Uninitialized);
    const bool done = ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0 &&
                      ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM) == 0 &&
                      ::pread(fd, kept.data(), size_t(kept.size()), start) == kept.size();
    ::close(fd);
    return done;
}

} // namespace

class TestArchiveHalves : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder_;
    QString archive_;

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        QVERIFY(folder_.isValid());
        archive_ = folder_.filePath(QStringLiteral("Giochi.gdt"));
        QFile file(archive_);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(archiveBytes()), qint64(Count) * qint64(RecordSize));
    }

    void cleanup() { QFile::remove(archive_); }

    // Another workstation changes the archive between the two openings. Each half is read from
    // the same file as it was at the first opening, or the first opening reads every record.
    void halvesComeFromOneFile_data()
    {
        QTest::addColumn<std::function<bool(GameArchive&)>>("change");
        QTest::addColumn<bool>("inHalves");

        const auto addGame = [](GameArchive& owner) {
            return owner.saveRecord(0, {}, taggedRecord(2, 1), {}).outcome == SaveOutcome::Appended;
        };
        QTest::newRow("nothing changed") << std::function<bool(GameArchive&)>() << true;
        QTest::newRow("a game added") << std::function<bool(GameArchive&)>(addGame) << false;
        // The new archive holds as many records as the old: only which file each opening holds
        // tells them apart.
        QTest::newRow("the first game deleted, then a game added")
            << std::function<bool(GameArchive&)>([addGame](GameArchive& owner) {
                   const GameRecord first = taggedRecord(1, 1);
                   return owner.deleteRecord(1, recordView(first)).outcome == DeletionOutcome::Deleted &&
                          addGame(owner);
               })
            << false;
    }

    void halvesComeFromOneFile()
    {
        QFETCH(std::function<bool(GameArchive&)>, change);
        QFETCH(bool, inHalves);
        bool changed = !change;
        Visit visit;
        {
            LocksThatDoNotExclude locks([&] {
                if (change) {
                    GameArchive owner(archive_);
                    changed = change(owner);
                }
            });
            visit = visitEveryRecord(archive_);
        }
        QVERIFY2(changed, "the other workstation's change failed");
        // Compared game by game, so that a failure names the first one out of place.
        const QByteArray expected = archiveBytes();
        QCOMPARE(visit.records.size(), expected.size());
        for (int index = 0; index < Count; ++index) {
            const qsizetype at = qsizetype(index) * qsizetype(RecordSize);
            QVERIFY2(
                visit.records.mid(at, qsizetype(RecordSize)) == expected.mid(at, qsizetype(RecordSize)),
                qPrintable(QStringLiteral("game %1 is not the one of the first opening").arg(index + 1)));
        }
        QCOMPARE(visit.inHalves, inHalves);
    }

    // Two streams at once pay only where the archive is read from memory; from the disk one
    // stream reads faster. Either way every record is read once, in order.
    void halvesOnlyFromThePageCache_data()
    {
        QTest::addColumn<double>("cachedFrom");
        QTest::addColumn<double>("cachedTo");
        QTest::addColumn<bool>("inHalves");
        QTest::newRow("all in memory") << 0.0 << 1.0 << true;
        QTest::newRow("all but a sliver at the end in memory") << 0.0 << 31.0 / 32 << true;
        QTest::newRow("the first half in memory") << 0.0 << 0.5 << false;
        QTest::newRow("the second half in memory") << 0.5 << 1.0 << false;
        QTest::newRow("nothing in memory") << 0.0 << 0.0 << false;
    }

    void halvesOnlyFromThePageCache()
    {
        QFETCH(double, cachedFrom);
        QFETCH(double, cachedTo);
        QFETCH(bool, inHalves);
        struct statfs system
        {
        };
        QVERIFY(::statfs(QFile::encodeName(folder_.path()).constData(), &system) == 0);
        if (system.f_type == TMPFS_MAGIC)
            QSKIP("on tmpfs the page cache is the file itself: nothing leaves it");
        QVERIFY(keepOnlyInPageCache(archive_, cachedFrom, cachedTo));

        const Visit visit = visitEveryRecord(archive_);
        QCOMPARE(visit.inHalves, inHalves);
        QVERIFY(visit.records == archiveBytes());
    }
};

QTEST_GUILESS_MAIN(TestArchiveHalves)
#include "tst_archive_halves.moc"
