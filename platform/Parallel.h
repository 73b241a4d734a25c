#pragma once
#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace velmora {

// The threads a large piece of work runs on: one per core, up to 16.
inline int CoreCount() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u)); }

// Runs work(t) for every t below `threads`, t = 0 on the calling thread. A
// thread the system refuses leaves its share to the calling thread. The first
// exception that any of them raises is raised here once all have ended.
template <typename Work>
void OnAllThreads(int threads, Work work)
{
    std::exception_ptr failure;
    std::atomic_flag failed;
    const auto guarded = [&](int t) {
        try {
            work(t);
        } catch (...) {
            if (!failed.test_and_set())
                failure = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(threads);
        int started = 1;
        try {
            for (; started < threads; ++started)
                helpers.emplace_back(guarded, started);
        } catch (const std::system_error&) {
        }
        guarded(0);
        for (int t = started; t < threads; ++t)
            guarded(t);
    }
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace velmora
