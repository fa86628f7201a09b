/*
 * Runs independent calls at once, the first on the caller's thread, keeps each call's exception in
 * its own slot, and rethrows the earliest-listed one only after every thread has joined.
 */
#include "storage/Together.h"

#include <exception>
#include <thread>

namespace brivanto {

void runTogether(const std::vector<std::function<void()>>& calls)
{
    // Separate slots let the threads record failures without a lock.
    std::vector<std::exception_ptr> failures(calls.size());
    const auto run = [&](std::size_t i) {
        try {
            calls[i]();
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < calls.size(); ++i)
        others.emplace_back(run, i);
    if (!calls.empty())
        run(0);
    for (std::thread& other : others)
        other.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace brivanto
