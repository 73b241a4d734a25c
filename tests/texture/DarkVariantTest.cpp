#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "texture/DarkVariant.h"
#include "texture/GenerateTexture.h"
#include "texture/Limits.h"

using namespace velmora;

namespace {

// Every row with its padding, as a file writer that takes whole rows sees it.
std::vector<std::uint8_t> RowsOf(const TextureBitmap& bitmap)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < bitmap.Height(); ++i)
        bytes.insert(bytes.end(), bitmap.ScanLine(i), bitmap.ScanLine(i) + bitmap.Stride());
    return bytes;
}

// The plain reading: each pixel less the least index the light texture holds,
// the padding left alone.
std::vector<std::uint8_t> LiteralDark(const TextureBitmap& light)
{
    int least = 255;
    for (int i = 0; i < light.Height(); ++i)
        for (int j = 0; j < light.Width(); ++j)
            least = std::min<int>(least, light.Pixel(i, j));
    std::vector<std::uint8_t> bytes = RowsOf(light);
    for (int i = 0; i < light.Height(); ++i)
        for (int j = 0; j < light.Width(); ++j)
            bytes[i * light.Stride() + j] = static_cast<std::uint8_t>(light.Pixel(i, j) - least);
    return bytes;
}

struct Case {
    int width, height;
    float waveGain, ringFreq;
};

// Padded rows and whole ones, a texture the generator makes on every core,
// and a field whose extremes lie a few floats apart.
const Case Cases[] = {
    {5, 5, 0.5f, 0.25f},
    {37, 23, 0.71f, 0.013f},
    {64, 48, 1e-21f, 1e-21f},
    {613, 509, 0.3f, 0.05f},
};

TEST(DarkVariant, IsTheLightTextureLessItsLeastIndex)
{
    for (const Case& c : Cases)
        for (const bool smooth : {false, true})
            for (int position = MinContrast; position <= MaxContrast; ++position) {
                SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.waveGain << ","
                                                << c.ringFreq << (smooth ? " smooth" : "") << " contrast "
                                                << position);
                TextureBitmap texture(c.width, c.height);
                GenerateTexture(texture, smooth, c.waveGain, c.ringFreq, ContrastOf(position));
                const std::vector<std::uint8_t> expected = LiteralDark(texture);
                const int least = texture.Pixel(0, 0) - expected[0];
                ASSERT_EQ(LowestIndex(ContrastOf(position)), least);
                const std::vector<std::uint8_t> light = RowsOf(texture);
                MakeDark(texture, ContrastOf(position));
                ASSERT_EQ(RowsOf(texture), expected);
                // and back
                MakeLight(texture, ContrastOf(position));
                ASSERT_EQ(RowsOf(texture), light);
            }
}

TEST(DarkVariant, LowestIndexOfTheSlider)
{
    const std::pair<int, int> lowest[] = {{10, 229}, {20, 204}, {25, 191}, {30, 178}, {50, 127}};
    for (const auto& [position, index] : lowest)
        EXPECT_EQ(LowestIndex(ContrastOf(position)), index) << position;
    EXPECT_EQ(LowestIndex(0.5f), 127) << "the About box's 0.5";
}

}  // namespace
