/*
 * Runs the threaded reading declared in the header. The constructor opens the archive in one or
 * two halves, then starts a thread per half, a photo-listing thread and, with a valid date, a
 * store reader. pending_ counts the halves and the lister, and whichever takes it to zero calls
 * the callback. Each half waits for the store before its own count-down. result() joins every
 * thread, merges the second half into the first and finishes the statistics with the photo list.
 */
#include "statistics/StatisticsReading.h"

#include "storage/ArchiveFile.h"
#include "storage/ArchiveHalves.h"
#include "storage/GameArchive.h"
#include "storage/PhotoNames.h"

#include <stdexcept>

namespace brivanto::statistics {

StatisticsReading::StatisticsReading(const QString& archivePath, const QString& photoFolder,
                                     const QString& archiveName, RecordTest covered, int currentYear,
                                     std::function<void()> finished, QDate today)
    : finished_(std::move(finished))
{
    int count = 0;
    int middle = 0;
    try {
        ArchiveHalves halves(archivePath);
        count = halves.count();
        middle = halves.middle();
        first_.archive = halves.takeFirst();
        second_.archive = halves.takeSecond();
    } catch (const ArchiveError&) {
        // An archive that cannot be opened calls the callback at once, on the calling thread, with
        // opened_ false and pending_ already 0.
        if (finished_)
            finished_();
        return;
    }
    opened_ = true;
    first_.statistics = std::make_unique<CollectionStatistics>(currentYear);
    // Only the first half is told the record count; absorb later brings in the second half's
    // figures.
    first_.statistics->setArchiveRecords(count);
    first_.from = 0;
    first_.to = middle;
    if (second_.archive) {
        second_.statistics = std::make_unique<CollectionStatistics>(currentYear);
        // The halves cover records [0, middle) and [middle, count).
        second_.from = first_.to;
        second_.to = count;
    }
    // Room for every record is reserved only when no test filters them.
    if (!covered) {
        first_.statistics->reserve(count);
        if (second_.statistics)
            second_.statistics->reserve(count - first_.to);
    }
    if (today.isValid()) {
        storeRows_ = std::make_unique<StoreRows>();
        // Each half is tied to storeRows_ before the reader thread fills it; matching waits until
        // storeRead_ is ready.
        for (Half* half : {&first_, &second_}) {
            if (half->statistics)
                half->statistics->countStore(*storeRows_, today);
        }
        storeRead_ = storeDone_.get_future().share();
        storeReader_ = std::thread([this, archivePath, count] {
            *storeRows_ = readStoreRows(archivePath, count);
            storeDone_.set_value();
        });
    }
    // Set before any thread starts, so no early done() can reach zero. The store reader is not
    // counted, because each half waits for it first.
    pending_ = second_.archive ? 3 : 2;
    first_.thread = std::thread([this, covered] { read(first_, covered); });
    if (second_.archive)
        second_.thread = std::thread([this, covered] { read(second_, covered); });
    lister_ = std::thread([this, archivePath, photoFolder, archiveName, count] {
        try {
            // A photo folder that cannot be read is an error, never a collection without photos.
            photos_ = std::make_unique<PhotosPresent>(
                GameArchive(archivePath, photoFolder, archiveName).listPhotos(1, count));
        } catch (...) {
            failed_ = true;
        }
        done();
    });
}

void StatisticsReading::read(Half& half, const RecordTest& covered)
{
    try {
        half.archive->seek(half.from);
        for (int index = half.from; index < half.to; ++index) {
            // Checked once per record; leaving through the catch marks the reading failed.
            if (cancelled_)
                throw std::runtime_error("cancelled");
            const GameRecord& record = half.archive->readInPlace();
            // Statistics number records from 1, so index 0 is record 1.
            if (!covered || covered(record))
                half.statistics->add(record, index + 1);
        }
        half.archive->close();
        // The store has been read meanwhile on its own thread: this half's records find their rows.
        if (storeRead_.valid()) {
            storeRead_.wait();
            half.statistics->matchStore();
        }
    } catch (...) {
        // An archive that fails halfway (ArchiveError), memory that runs out, a cancelled reading.
        failed_ = true;
    }
    // The file is released on success and failure alike.
    half.archive.reset();
    done();
}

StatisticsReading::~StatisticsReading()
{
    join();
}

void StatisticsReading::join()
{
    // Joins all four threads, so none outlives the members it writes; threads never started are
    // not joinable and are skipped.
    for (std::thread* thread : {&first_.thread, &second_.thread, &lister_, &storeReader_}) {
        if (thread->joinable())
            thread->join();
    }
}

void StatisticsReading::done()
{
    // fetch_sub returns the value before the decrement, so only the thread that takes it from 1 to
    // 0 calls finished_, and only once.
    if (pending_.fetch_sub(1) == 1 && finished_)
        finished_();
}

std::unique_ptr<CollectionStatistics> StatisticsReading::result()
{
    // Blocks until every thread has ended, even when the caller has not waited for the callback.
    join();
    if (failed_ || cancelled_ || !first_.statistics)
        return nullptr;
    if (second_.statistics)
        first_.statistics->absorb(std::move(*second_.statistics));
    second_.statistics.reset();
    // photos_ is set by now, since a failed listing would have set failed_.
    first_.statistics->finish(photos_.get());
    return std::move(first_.statistics);
}

std::unique_ptr<CollectionStatistics> readStatistics(const QString& archivePath, const QString& photoFolder,
                                                     const QString& archiveName, RecordTest covered,
                                                     int currentYear, QDate today)
{
    // With no callback, result() simply blocks in join().
    StatisticsReading reading(archivePath, photoFolder, archiveName, std::move(covered), currentYear, {}, today);
    return reading.result();
}

} // namespace brivanto::statistics
