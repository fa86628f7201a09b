#pragma once

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

// Empties the system's page cache (with its caches of names and inodes), so that the next reading
// of a file comes from the disk. Only root may; false where the system refuses.
inline bool dropPageCache()
{
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool dropped = ::write(fd, "3\n", 2) == 2;
    return ::close(fd) == 0 && dropped;
}

// A benchmark body whose every iteration starts with the page cache dropped (not timed), so that
// `read` meets the archive on the disk, as after a restart of the computer.
template <class Read> void fromColdCache(benchmark::State& state, const Read& read)
{
    for (auto _ : state) {
        state.PauseTiming();
        const bool dropped = dropPageCache();
        state.ResumeTiming();
        if (!dropped) {
            state.SkipWithError("the page cache cannot be dropped here (only root may)");
            break;
        }
        read();
    }
}
