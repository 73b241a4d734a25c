#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/Parallel.h"

using namespace velmora;

namespace {

// A worker's failure reaches the caller, but only once every worker has
// ended: none may outlive the data it works on.
TEST(OnAllThreads, RaisesAWorkersExceptionOnceAllHaveEnded)
{
    for (int failing : {0, 1, 3}) {
        std::atomic<int> ended{0};
        try {
            OnAllThreads(4, [&](int t) {
                ++ended;
                if (t == failing)
                    throw std::runtime_error("worker " + std::to_string(t));
            });
            ADD_FAILURE() << "nothing raised";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), "worker " + std::to_string(failing));
        }
        EXPECT_EQ(ended, 4);
    }
}

}  // namespace
