/*
 * Runs the parser for the text of /proc/meminfo over a table of samples, then asks the running
 * system once for a real figure.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/AvailableMemory.h"

using namespace velmora;

namespace {

struct Case {
    std::string_view Meminfo;
    // Empty when the text gives no usable figure; 0 kB is a valid reading and stays distinct from
    // that.
    std::optional<std::uint64_t> Bytes;
};

// Figures are multiplied by 1024, so 12 kB gives 12288, even without a line end. Twenty nines
// exceed 64 bits and give no value.
const Case Cases[] = {
    {"MemTotal:       24682660 kB\nMemFree:        23247456 kB\nMemAvailable:   23866572 kB\nBuffers: 1 kB\n",
     std::uint64_t{23866572} * 1024},
    {"MemAvailable: 0 kB\n", 0},
    {"MemAvailable:        12 kB", 12 * 1024},
    // The key starts its line; a name that ends in it is another one.
    {"XMemAvailable: 5 kB\nMemAvailable: 7 kB\n", 7 * 1024},
    {"XMemAvailable: 5 kB\n", std::nullopt},
    // Kernels before 3.14 do not tell.
    {"MemTotal: 1000 kB\nMemFree: 500 kB\n", std::nullopt},
    {"MemAvailable: kB\n", std::nullopt},
    {"MemAvailable: 12\n", std::nullopt},
    {"MemAvailable: 12 MB\n", std::nullopt},
    {"MemAvailable: 99999999999999999999 kB\n", std::nullopt},
};

TEST(AvailableMemory, ReadsMemAvailableInBytes)
{
    for (const Case& c : Cases)
        EXPECT_EQ(MemAvailableOf(c.Meminfo), c.Bytes) << c.Meminfo;
}

TEST(AvailableMemory, TheSystemTellsSome)
{
    const std::optional<std::uint64_t> bytes = AvailableMemory();
    ASSERT_TRUE(bytes);
    EXPECT_GT(*bytes, 0u);
}

}  // namespace
