#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "texture/TextureBitmap.h"
#include "texture/TintPalette.h"

using namespace velmora;

namespace {

struct PaletteCase {
    TColor color;
    int index;
    PaletteEntry expected;
};

class TintPaletteEntries : public testing::TestWithParam<PaletteCase> {};

TEST_P(TintPaletteEntries, RampFromBlackTowardsTheTint)
{
    const PaletteCase& c = GetParam();
    EXPECT_EQ(MakeTintPalette(c.color)[c.index], c.expected);
}

INSTANTIATE_TEST_SUITE_P(KnownValues, TintPaletteEntries,
                         testing::Values(PaletteCase{clAqua, 0, {0, 0, 0, 0}}, PaletteCase{clAqua, 1, {0, 0, 0, 0}},
                                         PaletteCase{clAqua, 128, {0, 127, 127, 0}},
                                         PaletteCase{clAqua, 204, {0, 203, 203, 0}},
                                         PaletteCase{clAqua, 255, {0, 254, 254, 0}},
                                         PaletteCase{clGreen, 255, {0, 254, 0, 0}},
                                         PaletteCase{clGreen, 127, {0, 126, 0, 0}},
                                         PaletteCase{0x00FFFFFF, 255, {254, 254, 254, 0}},
                                         // red sits in the lowest byte
                                         PaletteCase{0x00000080, 255, {127, 0, 0, 0}},
                                         PaletteCase{0x00800000, 255, {0, 0, 127, 0}}),
                         [](const testing::TestParamInfo<PaletteCase>& info) {
                             char name[32];
                             std::snprintf(name, sizeof name, "Color%06X_Entry%d", info.param.color, info.param.index);
                             return std::string(name);
                         });

TEST(TintPalette, WhiteDividesBy256)
{
    const TintPalette white = MakeTintPalette(0x00FFFFFF);
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>((255 * i) >> 8);
        EXPECT_EQ(white[i], (PaletteEntry{v, v, v, 0})) << i;
    }
}

TEST(TintPalette, TopByteIsIgnored)
{
    EXPECT_EQ(MakeTintPalette(0x12345678), MakeTintPalette(0x00345678));
}

TEST(TextureBitmap, NewPaletteKeepsIndicesAndResizeKeepsPalette)
{
    TextureBitmap bitmap(7, 3);
    bitmap.SetPalette(MakeTintPalette(clAqua));
    bitmap.ScanLine(2)[6] = 77;
    bitmap.SetPalette(MakeTintPalette(clGreen));
    EXPECT_EQ(bitmap.Pixel(2, 6), 77);
    EXPECT_EQ(bitmap.Stride(), 8u);

    bitmap.SetHeight(10);
    bitmap.SetWidth(12);
    EXPECT_EQ(bitmap.Width(), 12);
    EXPECT_EQ(bitmap.Height(), 10);
    EXPECT_EQ(bitmap.Palette(), MakeTintPalette(clGreen));
}

}  // namespace
