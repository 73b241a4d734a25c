/*
 * Checks that a LargeBuffer starts zeroed, is aligned and unmapped when large, and copies and
 * moves like a value. Sizes are chosen around the 2 MiB huge page.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include <sys/mman.h>

#include "platform/LargeBuffer.h"

using namespace velmora;

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

TEST(LargeBuffer, StartsZeroFromTheHeapAndFromAMappingOfItsOwn)
{
    // The sizes count floats of four bytes: HugePage / 4 of them fill exactly 2 MiB, and one fewer
    // stays just below.
    for (std::size_t size : {std::size_t{1}, std::size_t{1000}, HugePage / 4 - 1, HugePage / 4, 3 * HugePage + 5}) {
        LargeBuffer<float> buffer(size);
        ASSERT_EQ(buffer.size(), size);
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](float v) { return v == 0.0f; })) << size;
        std::fill(buffer.begin(), buffer.end(), 1.5f);  // every byte is ours to write
    }
}

TEST(LargeBuffer, LargeOnesAreAlignedForHugePagesAndUnmappedWhenReleased)
{
    std::uintptr_t address;
    {
        LargeBuffer<std::uint8_t> buffer(5 * HugePage + 123);
        // Kept as a number, since the address is needed after the buffer is gone.
        address = reinterpret_cast<std::uintptr_t>(buffer.data());
        EXPECT_EQ(address % HugePage, 0u);
        buffer[buffer.size() - 1] = 7;
    }
    // madvise on memory that is no longer mapped fails with ENOMEM.
    EXPECT_EQ(madvise(reinterpret_cast<void*>(address), HugePage, MADV_NORMAL), -1);
    EXPECT_EQ(errno, ENOMEM);
}

TEST(LargeBuffer, CopiesAndMoves)
{
    LargeBuffer<std::uint16_t> original(HugePage);
    for (std::size_t k = 0; k < original.size(); ++k)
        original[k] = static_cast<std::uint16_t>(k * 31);
    const LargeBuffer<std::uint16_t> copy = original;
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), original.begin(), original.end()));
    LargeBuffer<std::uint16_t> moved = std::move(original);
    EXPECT_TRUE(original.empty());
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), moved.begin(), moved.end()));
    moved = {};
    EXPECT_TRUE(moved.empty());
}

}  // namespace
