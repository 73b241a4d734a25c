/*
 * Saves images of many sizes, colour counts and pixel patterns and uses giflib as the independent
 * judge. Each case is decoded by giflib and compared pixel by pixel, then encoded by giflib from
 * the same input and compared byte by byte. Pixels come from a seeded generator, so both tests of
 * a case work on equal data and a failure can be repeated. A separate group saves small interlaced
 * images whose pixels carry their row number and reads back the order in which the rows left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "GifTestSupport.h"

using namespace velmora;
using namespace velmora::test;

namespace {

enum class Pattern { Noise, Runs, Gradient, Blocks, Flat };

// The names become part of test names, where only letters, digits and underscores are allowed.
const char* NameOf(Pattern p)
{
    switch (p) {
    case Pattern::Noise:
        return "Noise";
    case Pattern::Runs:
        return "Runs";
    case Pattern::Gradient:
        return "Gradient";
    case Pattern::Blocks:
        return "Blocks";
    case Pattern::Flat:
        return "Flat";
    }
    return "";
}

struct RoundTripCase {
    int width;
    int height;
    int colors;
    bool interlaced;
    Pattern pattern;
    unsigned seed;
};

// Expects 1 to 256 colours, so that each index fits a byte and lies within the palette made for
// the case. The generator is seeded from the case alone, so equal cases give equal pixels.
Bytes MakePixels(const RoundTripCase& c)
{
    std::mt19937 random(c.seed);
    std::uniform_int_distribution<int> color(0, c.colors - 1);
    Bytes pixels(std::size_t(c.width) * c.height);
    switch (c.pattern) {
    case Pattern::Noise:
        // Noise has few repeats, so large images fill the table of 4096 codes over and over and
        // exercise its reset.
        for (auto& p : pixels)
            p = static_cast<std::uint8_t>(color(random));
        break;
    case Pattern::Runs: {
        // Runs that cross row ends, some far longer than a row.
        std::size_t i = 0;
        while (i < pixels.size()) {
            const std::size_t run = std::uniform_int_distribution<std::size_t>(1, 3000)(random);
            // The last run is cut to the room that is left; i may then step past the end, which
            // simply ends the loop.
            std::fill_n(pixels.begin() + i, std::min(run, pixels.size() - i), static_cast<std::uint8_t>(color(random)));
            i += run;
        }
        break;
    }
    case Pattern::Gradient:
        // Each value lasts three pixels and every row starts one further on. With 7 colours, x =
        // 20 in row 0 gives 6 and x = 21 wraps to 0.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                pixels[std::size_t(y) * c.width + x] = static_cast<std::uint8_t>((x / 3 + y) % c.colors);
        break;
    case Pattern::Blocks:
        // Tiles of 17 x 13 pixels hold one value each: x = 20, y = 14 falls in tile (1, 1) and
        // gives 7 + 3 = 10, which is 2 with 4 colours.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                pixels[std::size_t(y) * c.width + x] = static_cast<std::uint8_t>(((x / 17) * 7 + (y / 13) * 3) % c.colors);
        break;
    case Pattern::Flat:
        // Uses the highest index, so with 256 colours it is 255 and with a single colour 0.
        std::fill(pixels.begin(), pixels.end(), static_cast<std::uint8_t>(c.colors - 1));
        break;
    }
    return pixels;
}

// Fixed cases pin the corners, such as one pixel, single rows and columns, and 1 and 256 colours;
// forty drawn ones follow. The draws share one generator, so adding or reordering a draw changes
// all cases after it.
std::vector<RoundTripCase> MakeCases()
{
    std::vector<RoundTripCase> cases = {
        {1, 1, 1, false, Pattern::Flat, 1},        {1, 1, 256, true, Pattern::Noise, 2},
        {1000, 1000, 256, false, Pattern::Noise, 3}, {1000, 1000, 2, true, Pattern::Runs, 4},
        {1, 1000, 16, true, Pattern::Noise, 5},    {1000, 1, 7, false, Pattern::Gradient, 6},
        {9, 9, 1, true, Pattern::Flat, 7},         {700, 500, 256, true, Pattern::Noise, 8},
        {640, 480, 4, false, Pattern::Noise, 9},   {333, 777, 3, false, Pattern::Noise, 10},
    };
    // Sizes spread evenly on a log scale, so most stay small and the total stays quick.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> logSide(0.0, 3.0);
    std::uniform_int_distribution<int> colors(1, 256);
    std::uniform_int_distribution<int> pattern(0, 4);
    for (unsigned seed = 100; seed < 140; ++seed) {
        // The exponent runs from 0 up to 3, so 1.5 gives 31.6 and a side of 31. The clamp catches
        // rounding at either end.
        const int w = std::clamp(int(std::pow(10.0, logSide(random))), 1, 1000);
        const int h = std::clamp(int(std::pow(10.0, logSide(random))), 1, 1000);
        cases.push_back({w, h, colors(random), seed % 2 == 0, static_cast<Pattern>(pattern(random)), seed});
    }
    return cases;
}

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, GiflibDecodesEveryIndexAndEntry)
{
    const RoundTripCase& c = GetParam();
    const Bytes pixels = MakePixels(c);
    TGIFImage image;
    AddSubImage(image, c.width, c.height, pixels, c.colors, c.interlaced);
    const Bytes file = SaveToBytes(image);

    const DecodedGif gif = DecodeWithGiflib(file);
    EXPECT_EQ(gif.signature, "GIF87a");
    EXPECT_EQ(gif.screenWidth, c.width);
    EXPECT_EQ(gif.screenHeight, c.height);
    EXPECT_EQ(gif.left, 0);
    EXPECT_EQ(gif.top, 0);
    EXPECT_EQ(gif.width, c.width);
    EXPECT_EQ(gif.height, c.height);
    EXPECT_EQ(gif.interlaced, c.interlaced);
    EXPECT_FALSE(gif.hasGlobalMap);

    const int bits = image.Images().GetItem(0).GetBitsPerPixel();
    const auto palette = DistinctPalette(c.colors);
    ASSERT_EQ(gif.localMap.size(), std::size_t(1) << bits);
    for (std::size_t i = 0; i < gif.localMap.size(); ++i) {
        // Entries past the palette are filler and must be zero: 3 colours take 2 bits, so the file
        // holds 4 entries and the last one is black.
        const TGIFColor expected =
            i < palette.size() ? TGIFColor{palette[i].Red, palette[i].Green, palette[i].Blue} : TGIFColor{};
        ASSERT_EQ(gif.localMap[i], expected) << "entry " << i;
    }
    ASSERT_EQ(gif.pixels.size(), pixels.size());
    // One comparison reports the first wrong pixel, where a check per pixel could print a million
    // failures. The size assertion before it keeps the second range from being overrun.
    const auto mismatch = std::mismatch(pixels.begin(), pixels.end(), gif.pixels.begin());
    EXPECT_TRUE(mismatch.first == pixels.end()) << "first wrong pixel at " << (mismatch.first - pixels.begin());

    // Sub-blocks are full up to the last, which is not empty.
    const std::size_t dataStart = 13 + 10 + 3 * gif.localMap.size();
    const CodeStream stream = ReadCodeStream(Bytes(file.begin() + dataStart, file.end() - 1));
    EXPECT_TRUE(stream.terminated);
    ASSERT_FALSE(stream.blockLengths.empty());
    // Written as i + 1 < size so the last block is left out without subtracting from an unsigned
    // size.
    for (std::size_t i = 0; i + 1 < stream.blockLengths.size(); ++i)
        ASSERT_EQ(stream.blockLengths[i], 255);
    // A length of 0 would be read as the end of the image data, so the last block must carry at
    // least one byte.
    EXPECT_GE(stream.blockLengths.back(), 1);
}

// giflib's encoder builds the same strings, so everything after the screen
// descriptor agrees byte for byte; the screen flags differ where giflib puts
// size field 7 for a file without a global table.
TEST_P(RoundTrip, GiflibEncoderWritesTheSameImage)
{
    const RoundTripCase& c = GetParam();
    const Bytes pixels = MakePixels(c);
    TGIFImage image;
    AddSubImage(image, c.width, c.height, pixels, c.colors, c.interlaced);
    const Bytes ours = SaveToBytes(image);
    const Bytes theirs = EncodeWithGiflib(c.width, c.height, pixels, DistinctPalette(c.colors), c.interlaced);
    ASSERT_EQ(ours.size(), theirs.size());
    // Ten bytes cover the signature and the two screen sizes. The next three, which hold the
    // screen flags, background index and aspect ratio, are left out of the comparison.
    EXPECT_TRUE(std::equal(ours.begin(), ours.begin() + 10, theirs.begin()));
    const auto mismatch = std::mismatch(ours.begin() + 13, ours.end(), theirs.begin() + 13);
    EXPECT_TRUE(mismatch.first == ours.end()) << "first differing byte at " << (mismatch.first - ours.begin());
}

INSTANTIATE_TEST_SUITE_P(Images, RoundTrip, testing::ValuesIn(MakeCases()),
                         [](const testing::TestParamInfo<RoundTripCase>& info) {
                             // The index at the end keeps names unique when two drawn cases agree
                             // in all other parts, since the framework rejects duplicate names.
                             const RoundTripCase& c = info.param;
                             return std::to_string(c.width) + "x" + std::to_string(c.height) + "_" +
                                    std::to_string(c.colors) + "colors_" + NameOf(c.pattern) +
                                    (c.interlaced ? "_interlaced" : "") + "_" + std::to_string(info.index);
                         });

struct InterlaceCase {
    int rows;
    std::vector<int> order;
};

class InterlaceOrder : public testing::TestWithParam<InterlaceCase> {};

// The passes take every 8th row from 0, every 8th from 4, every 4th from 2, then every 2nd from 1.
// Three rows leave as 0, 2, 1, because the second pass is empty.
TEST_P(InterlaceOrder, RowsLeaveInTheFourPasses)
{
    const int rows = GetParam().rows;
    const int width = 3;
    Bytes pixels;
    // Each row is filled with its own number, so the first pixel read back tells which row it was.
    // This holds for up to 256 rows, and the 256 colours make each number a valid index.
    for (int y = 0; y < rows; ++y)
        pixels.insert(pixels.end(), width, static_cast<std::uint8_t>(y));
    TGIFImage image;
    AddSubImage(image, width, rows, pixels, 256, true);
    const std::vector<Bytes> fileRows = RowsInFileOrder(SaveToBytes(image));
    std::vector<int> order;
    for (const Bytes& row : fileRows) {
        // A uniform row proves that no pixels of neighbouring rows were mixed into it.
        EXPECT_EQ(row, Bytes(width, row[0]));
        order.push_back(row[0]);
    }
    EXPECT_EQ(order, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(
    Heights, InterlaceOrder,
    testing::Values(InterlaceCase{1, {0}}, InterlaceCase{2, {0, 1}}, InterlaceCase{3, {0, 2, 1}},
                    InterlaceCase{5, {0, 4, 2, 1, 3}},
                    InterlaceCase{17, {0, 8, 16, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}}),
    [](const testing::TestParamInfo<InterlaceCase>& info) { return std::to_string(info.param.rows) + "Rows"; });

}  // namespace
