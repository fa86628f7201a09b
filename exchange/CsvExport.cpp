// The CSV export as a pipeline: the rows of a large archive's two halves are made on two threads
// at once, the second half's waiting for their turn, and a background writer takes each block to
// the file while the next is made. What the rows' bytes are is CsvEncoder's.
#include "exchange/CsvExport.h"

#include "collection/PhotoFile.h"
#include "collection/StoreRows.h"
#include "exchange/CsvEncoder.h"
#include "storage/ArchiveFile.h"
#include "storage/ArchiveHalves.h"
#include "storage/BackgroundWriter.h"
#include "storage/PhotoNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <utility>

namespace brivanto {
namespace {

// The second half's rows are made in blocks of about a megabyte, as the first half's.
constexpr std::size_t Block = 1 << 20;

// The rows of the second half of a large archive, made while the first half's are still being
// made and kept until their turn. Their maker waits while they hold a budget of bytes, so memory
// stays bounded whatever the size of the archive.
class WaitingRows
{
public:
    struct Rows
    {
        std::string block;
        std::size_t used = 0;
    };
    // False once the taker has given up: nothing more is wanted.
    bool put(Rows rows)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_ < Budget || abandoned_; });
        if (abandoned_)
            return false;
        held_ += rows.block.size();
        waiting_.push_back(std::move(rows));
        changed_.notify_all();
        return true;
    }
    void close(std::exception_ptr failure)
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        failure_ = std::move(failure);
        changed_.notify_all();
    }
    // The next rows in order; false when there are no more. Throws what stopped the maker.
    bool take(Rows& rows)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !waiting_.empty() || closed_; });
        if (waiting_.empty()) {
            if (failure_)
                std::rethrow_exception(failure_);
            return false;
        }
        rows = std::move(waiting_.front());
        waiting_.pop_front();
        held_ -= rows.block.size();
        changed_.notify_all();
        return true;
    }
    void abandon()
    {
        const std::lock_guard lock(mutex_);
        abandoned_ = true;
        changed_.notify_all();
    }

private:
    static constexpr std::size_t Budget = std::size_t(64) << 20;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Rows> waiting_;
    std::size_t held_ = 0;
    bool closed_ = false;
    bool abandoned_ = false;
    std::exception_ptr failure_;
};

// Makes the rows of records from..to-1 into blocks for `waiting`, reading them from `archive`.
void makeRows(ArchiveFile& archive, int from, int to, const CsvRowEncoder& encoder, std::size_t maxRowBytes,
              WaitingRows& waiting)
{
    const std::size_t room = Block + maxRowBytes + CsvCopySlack;
    WaitingRows::Rows rows{std::string(room, '\0'), 0};
    for (int index = from; index < to; ++index) {
        const char* end = encoder.put(rows.block.data() + rows.used, archive.readInPlace(), index + 1);
        rows.used = static_cast<std::size_t>(end - rows.block.data());
        if (rows.used >= Block) {
            if (!waiting.put(std::exchange(rows, {std::string(room, '\0'), 0})))
                return;
        }
    }
    archive.close();
    if (rows.used > 0)
        waiting.put(std::move(rows));
}

} // namespace

QString defaultCsvExportPath(const QString& archiveName)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(archiveName + QStringLiteral(".csv"));
}

bool writeArchiveCsv(QIODevice& device, ArchiveHalves& archive, const QString& archiveName,
                     const StoreRows* store)
{
    const QByteArray heading = csvHeadingRow();
    // Rows are made in blocks of about a megabyte, written by a thread of their own while the next
    // block is made.
    BlockOutput rows(device);
    if (!rows.reserve(std::size_t(heading.size())))
        return false;
    rows.advanceTo(std::copy(heading.cbegin(), heading.cend(), rows.end()));

    const int count = archive.count();
    const PhotoListing listing = listPhotos(photoFolder(), archiveName, 1, count);
    // A folder that cannot be read would export every game without its photos.
    if (!listing.ok)
        throw ArchiveError("photo folder cannot be read");
    const CsvRowEncoder encoder(archiveName, listing.photos, store);
    const std::size_t maxRowBytes = std::max(std::size_t(heading.size()), encoder.mostRowBytes());
    // Read, not mapped: a disk or share that fails halfway is then an error to report, where a
    // mapping would end the program (and whatever the editor behind holds unsaved). A large
    // archive's second half is read and made into rows at the same time as the first.
    WaitingRows secondRows;
    const bool split = archive.second() != nullptr;
    const auto written = archive.readBoth([&](ArchiveFile& half, int from, int to) {
        if (from > 0) {
            // The second half: its rows wait for their turn.
            std::exception_ptr failure;
            try {
                makeRows(half, from, to, encoder, maxRowBytes, secondRows);
            } catch (...) {
                failure = std::current_exception(); // an archive that fails halfway, memory that ran out
            }
            secondRows.close(failure);
            return true;
        }
        // Whatever ends the first half early stops the second half's maker too.
        struct Abandon
        {
            WaitingRows& rows;
            ~Abandon() { rows.abandon(); }
        } abandon{secondRows};
        for (int index = from; index < to; ++index) {
            if (!rows.reserve(maxRowBytes + CsvCopySlack))
                return false;
            rows.advanceTo(encoder.put(rows.end(), half.readInPlace(), index + 1));
        }
        half.close();
        for (WaitingRows::Rows made; split && secondRows.take(made);) {
            if (!rows.add(made.block, made.used))
                return false;
        }
        return true;
    });
    return written[0] && rows.finish();
}

CsvExportStatus exportArchiveCsv(const QString& archivePath, const QString& csvPath)
{
    try {
        ArchiveHalves archive(archivePath);
        const StoreRows store = readStoreRows(archivePath, archive.count());
        QSaveFile file(csvPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return CsvExportStatus::FileNotWritten;
        // commit() of this Qt version does not notice a failed final flush: check it here.
        if (!writeArchiveCsv(file, archive, QFileInfo(archivePath).completeBaseName(), &store) || !file.flush()) {
            file.cancelWriting();
            return CsvExportStatus::FileNotWritten;
        }
        if (!file.commit())
            return CsvExportStatus::FileNotWritten;
        return store.reading() == StoreRows::Reading::Unreadable ? CsvExportStatus::WrittenWithoutPurchases
                                                                : CsvExportStatus::Written;
    } catch (const ArchiveError&) {
        return CsvExportStatus::ArchiveUnreadable;
    }
}

} // namespace brivanto
