#pragma once

#include <cstdint>

namespace brivanto {

// Whether nearly all of the `length` bytes of the file open at `fd` are in the system's page
// cache, told from pages sampled evenly across the file (a look at the cache, no reading; a few
// dozen system calls). False where the system cannot tell. Where the system keeps the cache of a
// file from a user who may neither write nor own it, it reports every page as cached.
bool mostlyInPageCache(int fd, std::int64_t length);

} // namespace brivanto
