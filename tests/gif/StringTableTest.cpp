/*
 * Checks the GIF encoder's string table, first on its own and then through whole images that are
 * saved and decoded again. The slots of the probe cycle through slot 1 are worked out here, apart
 * from the table, and tell the tests which keys compete for the same slots. The same map steers a
 * simulated encoder that builds pixels to overfill that cycle. The decoded pixels must equal the
 * input, and the raw code stream shows when the table was cleared.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>

#include "GifTestSupport.h"
#include "gif/HashTable.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// The slots that the probe sequence from slot 1 runs through (doubling modulo
// the prime); slot 0 leads into the same cycle.
std::vector<bool> CycleOfSlotOne()
{
    std::vector<bool> inCycle(THashTable::SlotCount, false);
    // Doubling modulo an odd prime can be undone, so the walk has to come back to 1 and the loop
    // ends.
    int slot = 1;
    do {
        inCycle[slot] = true;
        slot = slot * 2 % THashTable::SlotCount;
    } while (slot != 1);
    inCycle[0] = true;
    return inCycle;
}

TEST(StringTable, ProbeSequencesDoubleAndRepeatAfter4004Slots)
{
    EXPECT_EQ(THashTable::NextSlot(0), 8008);
    EXPECT_EQ(THashTable::NextSlot(1), 2);
    EXPECT_EQ(THashTable::NextSlot(4004), 8008);
    EXPECT_EQ(THashTable::NextSlot(4005), 1);
    // Slots 1 to 8008 fall into two cycles of 4004: 1 and 8008 lie in one, 3 in the other. Slot 0
    // would double to itself, so it needs its own way out, to 8008.
    for (int start : {1, 3, 8008}) {
        std::set<int> seen;
        int slot = start;
        do {
            seen.insert(slot);
            slot = THashTable::NextSlot(slot);
        } while (slot != start);
        EXPECT_EQ(seen.size(), 4004u) << start;
    }
}

TEST(StringTable, FindsWhatItStores)
{
    THashTable table;
    std::mt19937 random(3);
    std::vector<std::uint32_t> keys;
    for (int code = 258; code <= 4094; ++code) {
        const std::uint32_t key = random() % (4095u << 8);
        // A repeated key already has an earlier code, so this code goes unused.
        if (table.FindCode(key) >= 0)
            continue;
        ASSERT_TRUE(table.StoreCode(key, code));
        keys.push_back(key);
        EXPECT_EQ(table.FindCode(key), code);
    }
    table.MarkAllEmpty();
    for (std::uint32_t key : keys)
        EXPECT_EQ(table.FindCode(key), -1);
}

TEST(StringTable, FullProbeSequenceEndsTheSearch)
{
    const std::vector<bool> inCycle = CycleOfSlotOne();
    THashTable table;
    int stored = 0;
    std::uint32_t key = 0;
    std::uint32_t absent = 0;
    std::uint32_t lastStored = 0;
    for (;; ++key) {
        const int hash = THashTable::HashOf(key);
        // A key hashing to slot 0 could sit there, outside the 4004 slots of the cycle, and spoil
        // the count.
        if (hash == 0 || !inCycle[hash])
            continue;
        if (!table.StoreCode(key, stored & 0xFFF)) {
            absent = key;
            break;
        }
        lastStored = key;
        ++stored;
    }
    EXPECT_EQ(stored, 4004);
    // No empty slot is left in the cycle to end this search, so it has to stop by itself after one
    // full round.
    EXPECT_EQ(table.FindCode(absent), -1);
    EXPECT_EQ(table.FindCode(lastStored), (stored - 1) & 0xFFF);
}

// Pixels whose strings, as the encoder meets them, land nearly all in the one
// probe cycle, so that the cycle fills long before code 4094.
Bytes CrowdingPixels(std::size_t total)
{
    const std::vector<bool> inCycle = CycleOfSlotOne();
    // The strings known so far as a tree: children[code][pixel] is the code of that string plus
    // the pixel, or -1.
    std::vector<std::array<int, 4>> children(4096, {-1, -1, -1, -1});
    // Codes 0 to 3 are the colours, 4 clears and 5 ends the stream, so the first new string gets
    // 6.
    int nextCode = 6;
    Bytes pixels = {0};
    int match = 0;
    while (nextCode <= 4094) {
        // The shortest walk from the current string to a new string in the cycle.
        struct Node {
            int code;
            int parent;
            int pixel;
        };
        // Breadth-first search, with nodes as its queue: known strings are followed, and the first
        // unknown one whose key hashes into the cycle wins. If there is none, the nearest unknown
        // string serves as fallback.
        std::vector<Node> nodes = {{match, -1, -1}};
        int found = -1;
        int fallback = -1;
        int foundPixel = 0;
        int fallbackPixel = 0;
        for (std::size_t i = 0; i < nodes.size() && found < 0; ++i) {
            for (int p = 0; p < 4; ++p) {
                const int child = children[nodes[i].code][p];
                if (child >= 0) {
                    nodes.push_back({child, int(i), p});
                } else if (inCycle[THashTable::HashOf(std::uint32_t(nodes[i].code) << 8 | p)]) {
                    found = int(i);
                    foundPixel = p;
                    break;
                } else if (fallback < 0) {
                    fallback = int(i);
                    fallbackPixel = p;
                }
            }
        }
        const int end = found >= 0 ? found : fallback;
        const int last = found >= 0 ? foundPixel : fallbackPixel;
        // The walk is gathered from its last pixel back to the root, hence the reversed insert.
        // The root's own pixel is already in the output.
        Bytes walk = {static_cast<std::uint8_t>(last)};
        for (int i = end; nodes[i].parent >= 0; i = nodes[i].parent)
            walk.push_back(static_cast<std::uint8_t>(nodes[i].pixel));
        pixels.insert(pixels.end(), walk.rbegin(), walk.rend());
        children[nodes[end].code][last] = nextCode++;
        // After a new string the encoder starts again from the pixel that did not match.
        match = last;
    }
    std::mt19937 random(5);
    while (pixels.size() < total)
        pixels.push_back(static_cast<std::uint8_t>(random() % 4));
    pixels.resize(total);
    return pixels;
}

TEST(StringTable, CrowdedProbeCycleAtCodeSizeTwoClearsAndStaysDecodable)
{
    const int width = 256;
    const int height = 256;
    const Bytes pixels = CrowdingPixels(std::size_t(width) * height);
    TGIFImage image;
    AddSubImage(image, width, height, pixels, 4);
    const Bytes file = SaveToBytes(image);

    const DecodedGif gif = DecodeWithGiflib(file);
    EXPECT_EQ(gif.pixels, pixels);

    // Skips the 13 bytes of header and screen descriptor, the 10 of the image descriptor and four
    // palette colours of 3 bytes; the last byte is the trailer.
    const CodeStream stream = ReadCodeStream(Bytes(file.begin() + 13 + 10 + 12, file.end() - 1));
    ASSERT_EQ(stream.minCodeSize, 2);
    std::vector<std::size_t> clears;
    for (std::size_t i = 0; i < stream.codes.size(); ++i)
        if (stream.codes[i].value == 4)
            clears.push_back(i);
    ASSERT_GE(clears.size(), 2u);
    // A table that fills up writes 4090 codes between clears; the crowded cycle stops it sooner.
    EXPECT_LT(clears[1] - clears[0] - 1, 4090u);
    EXPECT_GT(clears[1] - clears[0] - 1, 4000u);
}

TEST(StringTable, LongVariedFourColorImagesRoundTrip)
{
    for (unsigned seed : {11u, 12u, 13u}) {
        std::mt19937 random(seed);
        Bytes pixels(400 * 300);
        int run = 0;
        std::uint8_t color = 0;
        for (auto& p : pixels) {
            if (run-- <= 0) {
                // The colour lasts run + 1 pixels: 1 to 12, or exactly one for seed 11, where the
                // remainder is 0.
                run = random() % (seed == 11 ? 1 : 12);
                color = static_cast<std::uint8_t>(random() % 4);
            }
            p = color;
        }
        TGIFImage image;
        AddSubImage(image, 400, 300, pixels, 4, seed == 13);
        EXPECT_EQ(DecodeWithGiflib(SaveToBytes(image)).pixels, pixels) << seed;
    }
}

}  // namespace
