#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>

namespace velmora {

// How far a long piece of work has come, written by the threads doing it and
// read by whoever shows it. A total of 0 means the work cannot tell. Whoever
// shows it may also ask the work to stop; the work stops at its next check.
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

    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    std::atomic<std::int64_t> done_{0};
    std::atomic<std::int64_t> total_{0};
    std::atomic<bool> cancelled_{false};
};

// Work that stopped because it was asked to: the user's choice, not a failure.
class WorkCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "Cancelled"; }
};

}  // namespace velmora
