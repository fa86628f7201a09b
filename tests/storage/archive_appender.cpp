// Appends records to an archive, one archive operation per record, as a second program sharing
// the archive would. Used by the concurrency tests:
//   archive_appender <path> <writer> <count>            appends through the record file alone
//   archive_appender <path> <writer> <count> nolock     saves new games with their two photos
//       through the archive's owner, as a computer of its own ("PC-<writer>") on a share whose
//       lock calls all succeed without excluding anybody.
#include "TaggedRecord.h"
#include "storage/ArchiveFile.h"
#include "storage/GameArchive.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace brivanto;

namespace {

void appendThroughRecordFile(const QString& path, int writer, int sequence)
{
    ArchiveFile archive;
    archive.open(path);
    archive.seek(archive.recordCount());
    archive.write(taggedRecord(writer, sequence));
    archive.close();
}

void saveThroughOwner(const QString& path, int writer, int sequence)
{
    const QByteArray tag = QStringLiteral("%1/%2").arg(writer).arg(sequence).toUtf8();
    const SaveResult saved = GameArchive(path).saveRecord(0, {}, taggedRecord(writer, sequence),
                                                          {"foto A di " + tag, "foto B di " + tag});
    if (saved.outcome != SaveOutcome::Appended || !saved.photosWritten)
        throw ArchiveError("save not made whole");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4 && argc != 5)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int writer = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    const bool withoutLockService = argc == 5 && std::strcmp(argv[4], "nolock") == 0;
    if (withoutLockService) {
        ArchiveFile::setLockAttemptForTesting([](int, ArchiveFile::Access) { return 0; });
        ArchiveLockFile::setComputerNameForTesting(QStringLiteral("PC-%1").arg(writer));
    }
    try {
        for (int i = 0; i < count; ++i)
            (withoutLockService ? saveThroughOwner : appendThroughRecordFile)(path, writer, i);
    } catch (const ArchiveError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
