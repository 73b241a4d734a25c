#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>

namespace velmora {

// How far a long piece of work has come, written by the threads doing it and
// read by whoever shows it. A total of 0 means the work cannot tell.
class Progress {
public:
    void AddToTotal(std::int64_t amount) { total_.fetch_add(amount, std::memory_order_relaxed); }
    void Advance(std::int64_t amount = 1) { done_.fetch_add(amount, std::memory_order_relaxed); }

    std::int64_t Total() const { return total_.load(std::memory_order_relaxed); }
    double Fraction() const
    {
        const auto total = Total();
        return total > 0 ? std::min(1.0, double(done_.load(std::memory_order_relaxed)) / double(total)) : 0.0;
    }

private:
    std::atomic<std::int64_t> done_{0};
    std::atomic<std::int64_t> total_{0};
};

}  // namespace velmora
