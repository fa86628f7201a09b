#include "storage/ArchiveHalves.h"

#include "storage/GameArchive.h"
#include "storage/PageCache.h"

#include <optional>

#include <sys/stat.h>

namespace brivanto {
namespace {

// What tells two openings of one unchanged file: the same device and inode, the same length and
// the same modification time.
struct OpenedFile
{
    dev_t device;
    ino_t inode;
    off_t length;
    timespec modified;

    bool operator==(const OpenedFile& other) const
    {
        return device == other.device && inode == other.inode && length == other.length &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

std::optional<OpenedFile> openedFile(const ArchiveFile& archive)
{
    struct stat info
    {
    };
    if (::fstat(archive.nativeHandle(), &info) != 0)
        return std::nullopt;
    return OpenedFile{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

} // namespace

ArchiveHalves::ArchiveHalves(const QString& path, int splitFrom) : first_(std::make_unique<ArchiveFile>())
{
    GameArchive::openForReading(*first_, path);
    count_ = first_->recordCount();
    middle_ = count_;
    if (count_ < splitFrom)
        return;
    // Changed since its opening measured it: the first opening reads what it finds.
    const std::optional<OpenedFile> first = openedFile(*first_);
    if (!first || first->length != first_->byteLength())
        return;
    // From the disk, two streams make it seek between them: one reads faster.
    if (!mostlyInPageCache(first_->nativeHandle(), first_->byteLength()))
        return;
    auto second = std::make_unique<ArchiveFile>();
    try {
        GameArchive::openForReading(*second, path);
    } catch (const ArchiveError&) {
        return; // the first opening reads it all
    }
    // Another file or another state (another program changed the archive in between where the
    // locks do not exclude): its half would not belong with the first.
    if (openedFile(*second) != first || second->byteLength() != first_->byteLength())
        return;
    middle_ = count_ / 2;
    second->seek(middle_);
    second_ = std::move(second);
}

} // namespace brivanto
