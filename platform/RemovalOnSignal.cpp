#include "RemovalOnSignal.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace velmora {
namespace {

// A slot is claimed by one thread, filled and then marked as holding a path.
// The handler takes only slots that hold one, and a slot it took is never
// given out again, so it never reads a path while it is being written.
enum SlotState : int { Free, Filling, HoldsFile, HoldsFolder, Taken };

struct Slot {
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may touch only lock-free atomics");

Slot slots[32];

constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP};

void RemoveAndEnd(int signal)
{
    for (const int holds : {HoldsFile, HoldsFolder})
        for (Slot& slot : slots) {
            int expected = holds;
            if (slot.state.compare_exchange_strong(expected, Taken))
                holds == HoldsFile ? unlink(slot.path) : rmdir(slot.path);
        }
    // The handler is back to the default action (SA_RESETHAND) and the signal
    // is blocked until we return, so it ends the program as it would have.
    raise(signal);
}

}  // namespace

void RemoveRegisteredPathsOnSignals()
{
    struct sigaction action {};
    action.sa_handler = RemoveAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : HandledSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : HandledSignals) {
        struct sigaction previous {};
        // Started with the signal ignored (nohup, a background job): keep it so.
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

RemovalOnSignal::RemovalOnSignal(const std::string& path, Kind kind) : slot_(-1), holds_(kind == File ? HoldsFile : HoldsFolder)
{
    if (path.size() >= PATH_MAX)  // no such path can have been created
        return;
    for (int slot = 0; slot < static_cast<int>(std::size(slots)); ++slot) {
        int expected = Free;
        if (slots[slot].state.compare_exchange_strong(expected, Filling)) {
            std::memcpy(slots[slot].path, path.c_str(), path.size() + 1);
            slots[slot].state = holds_;
            slot_ = slot;
            return;
        }
    }
}

RemovalOnSignal::~RemovalOnSignal()
{
    // A slot that the handler has taken stays taken: the program is ending.
    int expected = holds_;
    if (slot_ >= 0)
        slots[slot_].state.compare_exchange_strong(expected, Free);
}

}  // namespace velmora
