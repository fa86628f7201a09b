#pragma once

#include <functional>
#include <vector>

namespace brivanto {

// Runs the calls at the same time, the first on this thread and each other on a thread of its
// own, and returns once all have ended; the first failure (in the order given) is then rethrown.
// For syncs that do not depend on each other: the disk's waits overlap instead of adding up.
void runTogether(const std::vector<std::function<void()>>& calls);

} // namespace brivanto
