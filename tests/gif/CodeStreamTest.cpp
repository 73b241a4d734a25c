#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "GifTestSupport.h"

using namespace velmora;
using namespace velmora::test;

namespace {

struct CodeStreamCase {
    const char* name;
    int width;
    int height;
    Bytes pixels;
    int colors;
    Bytes expected;  // code-size byte to block terminator
};

class SmallCodeStreams : public testing::TestWithParam<CodeStreamCase> {};

TEST_P(SmallCodeStreams, MatchKnownBytes)
{
    const CodeStreamCase& c = GetParam();
    TGIFImage image;
    TGIFSubImage& subImage = AddSubImage(image, c.width, c.height, c.pixels, c.colors);
    EXPECT_EQ(CompressToBytes(subImage), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    KnownImages, SmallCodeStreams,
    testing::Values(
        // codes 256, 7, 257 at 9 bits
        CodeStreamCase{"OnePixel", 1, 1, {7}, 256, {0x08, 0x04, 0x00, 0x0F, 0x04, 0x04, 0x00}},
        // codes 256, 0, 258, 259, 260, 261, 262, 260, 257 at 9 bits
        CodeStreamCase{"FiveByFiveZeros",
                       5,
                       5,
                       Bytes(25, 0),
                       256,
                       {0x08, 0x0B, 0x00, 0x01, 0x08, 0x1C, 0x48, 0xB0, 0xA0, 0x41, 0x82, 0x01, 0x01, 0x00}},
        // codes 4, 0, 1, 2 at 3 bits; 3 and 5 at 4 bits
        CodeStreamCase{"FourColors", 2, 2, {0, 1, 2, 3}, 4, {0x02, 0x03, 0x44, 0x34, 0x05, 0x00}},
        // one bit per pixel is raised to a code size of 2: codes 4, 1, 6, 5 at 3 bits
        CodeStreamCase{"TwoColors", 3, 1, {1, 1, 1}, 2, {0x02, 0x02, 0x8C, 0x0B, 0x00}}),
    [](const testing::TestParamInfo<CodeStreamCase>& info) { return std::string(info.param.name); });

TEST(CodeStream, CodeWidthsFollowTheDecoder)
{
    TGIFImage image;
    TGIFSubImage& subImage = AddSubImage(image, 2, 2, {0, 1, 2, 3}, 4);
    const CodeStream stream = ReadCodeStream(CompressToBytes(subImage));
    std::vector<std::pair<int, int>> codes;
    for (const auto& code : stream.codes)
        codes.emplace_back(code.value, code.width);
    EXPECT_EQ(codes, (std::vector<std::pair<int, int>>{{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {5, 4}}));
}

// Noise in 256 colours fills the table about every 4000 pixels.
Bytes Noise(int count, int colors, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pixel(0, colors - 1);
    Bytes pixels(count);
    for (auto& p : pixels)
        p = static_cast<std::uint8_t>(pixel(random));
    return pixels;
}

TEST(CodeStream, FullTableWritesTwelveBitCodeAndClearThenStartsAtNineBits)
{
    TGIFImage image;
    TGIFSubImage& subImage = AddSubImage(image, 200, 200, Noise(200 * 200, 256, 1), 256);
    const CodeStream stream = ReadCodeStream(CompressToBytes(subImage));
    ASSERT_TRUE(stream.terminated);

    std::vector<std::size_t> clears;
    for (std::size_t i = 0; i < stream.codes.size(); ++i)
        if (stream.codes[i].value == 256)
            clears.push_back(i);
    ASSERT_GE(clears.size(), 5u);
    EXPECT_EQ(clears[0], 0u);
    for (std::size_t k = 1; k < clears.size(); ++k) {
        const std::size_t at = clears[k];
        EXPECT_EQ(at - clears[k - 1] - 1, 3838u) << "codes between clear " << k - 1 << " and " << k;
        EXPECT_EQ(stream.codes[at - 1].width, 12);
        EXPECT_EQ(stream.codes[at].width, 12);
        EXPECT_EQ(stream.codes[at + 1].width, 9);
    }
    for (const auto& code : stream.codes)
        EXPECT_LE(code.width, 12);
}

TEST(CodeStream, WidthGrowsAfterTheCodeWrittenAtEachPowerOfTwo)
{
    TGIFImage image;
    TGIFSubImage& subImage = AddSubImage(image, 100, 100, Noise(100 * 100, 256, 2), 256);
    const CodeStream stream = ReadCodeStream(CompressToBytes(subImage));
    // The first code after the clear defines no string; code k after it defines string 257 + k.
    std::vector<int> lastOfWidth;
    for (std::size_t i = 1; i + 1 < stream.codes.size(); ++i)
        if (stream.codes[i + 1].width == stream.codes[i].width + 1)
            lastOfWidth.push_back(static_cast<int>(i));
    ASSERT_GE(lastOfWidth.size(), 3u);
    EXPECT_EQ(lastOfWidth[0], 512 - 257);
    EXPECT_EQ(lastOfWidth[1], 1024 - 257);
    EXPECT_EQ(lastOfWidth[2], 2048 - 257);
}

TEST(CodeStream, ColorBeyondTheTableStopsTheImageData)
{
    TGIFImage image;
    TGIFSubImage& subImage = AddSubImage(image, 2, 1, {0, 200}, 200);
    TMemoryStream stream;
    try {
        subImage.Compress(stream);
        FAIL() << "no exception";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Color not in color table");
    }
    // The code size and the byte the clear code filled; no end code, no terminator.
    EXPECT_EQ(stream.Data(), (Bytes{0x08, 0x01, 0x00}));
}

TEST(CodeStream, EveryIndexIsValidInAFullTable)
{
    Bytes pixels(256);
    for (int i = 0; i < 256; ++i)
        pixels[i] = static_cast<std::uint8_t>(i);
    TGIFImage image;
    TGIFSubImage& subImage = AddSubImage(image, 16, 16, pixels, 256);
    EXPECT_NO_THROW(CompressToBytes(subImage));
}

// Notes how far the encoder had come each time it wrote.
class ProgressLog : public TStream {
public:
    explicit ProgressLog(const Progress& progress) : progress_(progress) {}
    std::size_t Write(const void*, std::size_t count) override
    {
        Seen.push_back(progress_.Fraction());
        return count;
    }
    std::vector<double> Seen;

private:
    const Progress& progress_;
};

// Rows are counted as they are read, each once, in order or interlaced.
TEST(CodeStream, CountsTheRowsAsTheyAreRead)
{
    for (const bool interlaced : {false, true}) {
        TGIFImage image;
        TGIFSubImage& subImage = AddSubImage(image, 300, 200, Noise(300 * 200, 256, 3), 256);
        subImage.SetInterlaced(interlaced);
        Progress progress;
        progress.AddToTotal(2 * 200);  // a row counted twice would pass the half
        image.RowProgress = &progress;
        ProgressLog log(progress);
        subImage.Compress(log);
        EXPECT_EQ(progress.Fraction(), 0.5) << "interlaced " << interlaced;
        EXPECT_TRUE(std::is_sorted(log.Seen.begin(), log.Seen.end()));
        const auto along = std::count_if(log.Seen.begin(), log.Seen.end(), [](double f) { return f > 0 && f < 0.5; });
        EXPECT_GT(along, 50) << "interlaced " << interlaced;
    }
}

TEST(CodeStream, EmptyImageIsClearlessEndCode)
{
    TGIFImage image;
    auto subImage = std::make_unique<TGIFSubImage>(image);
    const auto palette = DistinctPalette(256);
    subImage->ColorMap().ImportPalette(palette.data(), 256);
    // code 257 at 9 bits only
    EXPECT_EQ(CompressToBytes(*subImage), (Bytes{0x08, 0x02, 0x01, 0x01, 0x00}));
}

}  // namespace

namespace {

struct SplitCase {
    int pixels;
    std::vector<int> blocks;
};

class SubBlockSplit : public testing::TestWithParam<SplitCase> {};

// A row of distinct neighbours is all misses: clear, one 9-bit code per pixel, end.
TEST_P(SubBlockSplit, OfThePackedCodes)
{
    const int n = GetParam().pixels;
    Bytes pixels(n);
    for (int i = 0; i < n; ++i)
        pixels[i] = static_cast<std::uint8_t>(i);
    TGIFImage image;
    TGIFSubImage& subImage = AddSubImage(image, n, 1, pixels, 256);
    const Bytes data = CompressToBytes(subImage);
    const CodeStream stream = ReadCodeStream(data);
    EXPECT_EQ(stream.blockLengths, GetParam().blocks);
    EXPECT_EQ(stream.codes.size(), std::size_t(n + 2));
    std::size_t expectedSize = 2;  // code size, terminator
    for (int length : GetParam().blocks)
        expectedSize += 1 + length;
    EXPECT_EQ(data.size(), expectedSize);
    EXPECT_EQ(data.back(), 0);
}

// 226 codes of 9 bits fill 255 bytes; 227 need 256.
INSTANTIATE_TEST_SUITE_P(At255, SubBlockSplit,
                         testing::Values(SplitCase{224, {255}}, SplitCase{225, {255, 1}}),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                             return std::to_string(info.param.pixels) + "Pixels";
                         });

}  // namespace
