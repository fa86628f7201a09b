/*
 * Passes blocks from one producer to a worker thread that writes them through a Write callable,
 * one block waiting at most. hand swaps the caller's buffer into the single waiting slot, blocking
 * while the slot is full. The worker swaps the block out, frees the slot and writes outside the
 * lock, so the next block is filled meanwhile. A failed write sets failed_, after which hand
 * returns false and finish reports it. finish lets the worker drain a waiting block, then joins
 * it. writeToDevice adapts a QIODevice, hinting a disk flush of each range when it has a file
 * handle.
 */
#include "storage/BackgroundWriter.h"

#include "platform/FileCalls.h"

#include <QFileDevice>

#include <fcntl.h>

namespace brivanto {

BackgroundWriter::BackgroundWriter(Write write) : write_(std::move(write)), thread_([this] { run(); }) {}

BackgroundWriter::~BackgroundWriter()
{
    finish();
}

bool BackgroundWriter::hand(std::string& block, std::size_t used)
{
    std::unique_lock lock(mutex_);
    // After a failure the block is not taken and the caller's buffer is left as it was.
    changed_.wait(lock, [this] { return !blockWaiting_ || failed_; });
    if (failed_)
        return false;
    // The caller gets back the buffer the worker finished before, so buffers are reused; `used` is
    // kept apart because a buffer may be larger than its data.
    waiting_.swap(block);
    waitingUsed_ = used;
    blockWaiting_ = true;
    changed_.notify_all();
    return true;
}

bool BackgroundWriter::finish()
{
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
    // The worker has been joined, so failed_ no longer changes.
    return !failed_;
}

void BackgroundWriter::run()
{
    std::string writing;
    std::size_t used = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return blockWaiting_ || finishing_; });
            // Only a drained slot ends the loop: a block handed before finish is still written.
            if (!blockWaiting_)
                return;
            writing.swap(waiting_);
            used = waitingUsed_;
            blockWaiting_ = false;
        }
        // Wakes a hand that waits for the slot.
        changed_.notify_all();
        const bool written = write_(std::string_view(writing.data(), used));
        if (!written) {
            std::lock_guard lock(mutex_);
            failed_ = true;
            changed_.notify_all();
            return;
        }
    }
}

BackgroundWriter::Write writeToDevice(QIODevice& device)
{
    const auto* file = qobject_cast<QFileDevice*>(&device);
    const int handle = file ? file->handle() : -1;
    // offset counts the bytes this callable has written, from 0, to give each block's range.
    return [&device, handle, offset = off_t(0)](std::string_view block) mutable {
        const auto size = static_cast<qint64>(block.size());
        if (device.write(block.data(), size) != size)
            return false;
        // Only a hint: where it is not taken, the sync writes everything.
        if (handle >= 0)
            platform::fileCalls().syncFileRange(handle, offset, size);
        offset += size;
        return true;
    };
}

} // namespace brivanto
