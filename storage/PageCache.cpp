#include "storage/PageCache.h"

#include <algorithm>

#include <sys/mman.h>
#include <unistd.h>

namespace brivanto {
namespace {

// Enough to see a file that is cached only in part; few enough to cost well under a millisecond.
constexpr std::int64_t Samples = 64;

} // namespace

bool mostlyInPageCache(int fd, std::int64_t length)
{
    if (length <= 0)
        return true;
    // A mapping that is never touched reads nothing: mincore only looks at the cache behind it.
    void* const mapped = ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED)
        return false;
    const std::int64_t pageSize = ::sysconf(_SC_PAGESIZE);
    const std::int64_t pages = (length + pageSize - 1) / pageSize;
    const std::int64_t samples = std::min(pages, Samples);
    std::int64_t missing = 0;
    for (std::int64_t sample = 0; sample < samples; ++sample) {
        // From the first page to the last, evenly.
        const std::int64_t page = samples == 1 ? 0 : sample * (pages - 1) / (samples - 1);
        unsigned char state = 0;
        if (::mincore(static_cast<char*>(mapped) + page * pageSize, static_cast<std::size_t>(pageSize),
                      &state) != 0 ||
            (state & 1) == 0)
            ++missing;
    }
    ::munmap(mapped, static_cast<std::size_t>(length));
    return missing * 8 <= samples;
}

} // namespace brivanto
