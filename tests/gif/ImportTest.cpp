/*
 * Checks that assigning a texture bitmap to a GIF image gives one sub-image with the same size,
 * palette and colour indices. The tests fill a bitmap with a predictable or generated index
 * pattern, assign it, and compare the model with the bitmap, or save it and compare the bytes with
 * what giflib decodes or encodes. Assigning replaces earlier content, so some tests assign twice
 * to the same image to expose leftovers. The empty bitmap and sizes on both sides of the 16-bit
 * limit cover the edges.
 */
#include <gtest/gtest.h>

#include "GifTestSupport.h"
#include "texture/GenerateTexture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

// Indices step by 7 along a row and by 31 down a column, cut to 8 bits, so a shifted or swapped
// row shows up: x = 2, y = 8 gives 248 + 14 = 262, stored as 6. Because 7 is odd, a row repeats
// only after 256 pixels.
TextureBitmap Numbered(int width, int height, TColor tint)
{
    TextureBitmap texture(width, height);
    texture.SetPalette(MakeTintPalette(tint));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture.ScanLine(y)[x] = static_cast<std::uint8_t>(y * 31 + x * 7);
    return texture;
}

void ExpectImageOf(const TGIFImage& image, const TextureBitmap& texture)
{
    const int w = texture.Width();
    const int h = texture.Height();
    EXPECT_EQ(image.GetWidth(), w);
    EXPECT_EQ(image.GetHeight(), h);
    EXPECT_EQ(image.Header().ColorMap().Count(), 0);
    ASSERT_EQ(image.Images().GetCount(), 1);
    const TGIFSubImage& subImage = image.Images().GetItem(0);
    const TImageDescriptor& d = subImage.Descriptor();
    EXPECT_EQ(d.ImageSeparator, 0x2C);
    EXPECT_EQ(d.ImageLeft, 0);
    EXPECT_EQ(d.ImageTop, 0);
    EXPECT_EQ(d.ImageWidth, w);
    EXPECT_EQ(d.ImageHeight, h);
    // The flags are still 0 after the import although a local table exists; its bit and size field
    // show up in the saved descriptor.
    EXPECT_EQ(d.ImageFlags, 0);
    EXPECT_EQ(subImage.ColorMap().Count(), 256);
    EXPECT_EQ(subImage.ColorMap().Capacity(), 256);
    EXPECT_FALSE(subImage.ColorMap().IsOptimized());
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& p = texture.Palette()[i];
        EXPECT_EQ(subImage.ColorMap().Colors(i), (TGIFColor{p.Red, p.Green, p.Blue})) << i;
    }
    ASSERT_EQ(subImage.PixelDataSize(), std::size_t(w) * h);
    // Rows are compared one at a time because the bitmap may pad its rows, while the sub-image's
    // pixels lie back to back with row y starting at y * w.
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(Bytes(subImage.PixelData() + y * w, subImage.PixelData() + (y + 1) * w),
                  Bytes(texture.ScanLine(y), texture.ScanLine(y) + w))
            << "row " << y;
    EXPECT_EQ(subImage.Extensions().GetCount(), 0);
    EXPECT_EQ(image.GetVersion(), gv87a);
}

struct ImportCase {
    const char* name;
    int width;
    int height;
    TColor tint;
};

// The parameterised cases run as suite Textures/Import, so the plain TEST(Import, ...) cases below
// form a separate suite and take no parameter.
class Import : public testing::TestWithParam<ImportCase> {};

TEST_P(Import, CopiesSizePaletteAndIndices)
{
    const ImportCase& c = GetParam();
    const TextureBitmap texture = Numbered(c.width, c.height, c.tint);
    TGIFImage image;
    image.Assign(texture);
    ExpectImageOf(image, texture);
}

// 5 x 7 rows are padded in the bitmap, not in the model; a black tint gives 256 equal entries.
INSTANTIATE_TEST_SUITE_P(
    Textures, Import,
    testing::Values(ImportCase{"Default", 100, 100, clAqua}, ImportCase{"FiveBySeven", 5, 7, clAqua},
                    ImportCase{"BlackTint", 9, 3, clBlack}, ImportCase{"OneByOne", 1, 1, clGreen},
                    ImportCase{"Wide", 1001, 2, 0x00123456}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

TEST(Import, ReplacesThePreviousContent)
{
    TGIFImage image;
    // The first bitmap is larger on both sides on purpose: a logical screen does not shrink to fit
    // a smaller frame, so without a reset it would stay 300 x 200.
    image.Assign(Numbered(300, 200, clAqua));
    const TextureBitmap small = Numbered(50, 40, clGreen);
    image.Assign(small);
    ExpectImageOf(image, small);
}

TEST(Import, EmptyBitmapGivesOneEmptySubImage)
{
    TGIFImage image;
    // An import with content comes first, so the empty result cannot be just the state of a new
    // image.
    image.Assign(Numbered(30, 20, clAqua));
    image.Assign(TextureBitmap());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    ASSERT_EQ(image.Images().GetCount(), 1);
    const TGIFSubImage& subImage = image.Images().GetItem(0);
    EXPECT_TRUE(subImage.GetEmpty());
    EXPECT_EQ(subImage.PixelDataSize(), 0u);
    EXPECT_EQ(subImage.ColorMap().Count(), 0);
}

// The file holds 16-bit sizes: a larger bitmap is refused with the screen's
// error for that side and leaves no sub-image; 65535 itself still fits.
TEST(Import, BitmapsBeyond65535PixelsAreRefused)
{
    const struct {
        int width, height;
        const char* error;
    } cases[] = {{65536, 1, "Image width too small for contained frames"},
                 {1, 65536, "Image height too small for contained frames"},
                 {65535, 1, nullptr},
                 {1, 65535, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const TextureBitmap texture = Numbered(c.width, c.height, clAqua);
        TGIFImage image;
        // Earlier content lets the checks after a refusal show that the old sub-image is gone too,
        // not kept as a fallback.
        image.Assign(Numbered(3, 2, clGreen));
        if (!c.error) {
            image.Assign(texture);
            ExpectImageOf(image, texture);
            continue;
        }
        try {
            image.Assign(texture);
            ADD_FAILURE() << "no exception";
        } catch (const GIFException& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        EXPECT_EQ(image.Images().GetCount(), 0);
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(image.GetHeight(), 0);
    }
}

TEST(Import, ImportsWithoutWarnings)
{
    TGIFImage image;
    int warnings = 0;
    image.WarningHandler = [&](const void*, TGIFSeverity, const std::string&) { ++warnings; };
    image.Assign(Numbered(64, 32, clAqua));
    // Narrower but taller than the import before: had the 64 x 32 screen stayed, the 80 rows would
    // exceed it and raise a warning.
    image.Assign(Numbered(16, 80, clAqua));
    EXPECT_EQ(warnings, 0);
}

TEST(Import, GeneratedTextureRoundTripsThroughGiflib)
{
    TextureBitmap texture(300, 200);
    texture.SetPalette(MakeTintPalette(clAqua));
    GenerateTexture(texture, true, 0.37f, 0.21f, ContrastOf(20));
    TGIFImage image;
    image.Assign(texture);
    const DecodedGif gif = DecodeWithGiflib(SaveToBytes(image));
    EXPECT_EQ(gif.signature, "GIF87a");
    EXPECT_FALSE(gif.hasGlobalMap);
    ASSERT_EQ(gif.localMap.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& p = texture.Palette()[i];
        EXPECT_EQ(gif.localMap[i], (TGIFColor{p.Red, p.Green, p.Blue})) << i;
    }
    ASSERT_EQ(gif.pixels.size(), 300u * 200u);
    for (int y = 0; y < 200; ++y)
        EXPECT_EQ(Bytes(gif.pixels.begin() + y * 300, gif.pixels.begin() + (y + 1) * 300),
                  Bytes(texture.ScanLine(y), texture.ScanLine(y) + 300))
            << "row " << y;
}

TEST(Import, GeneratedTextureFileEqualsGiflibsWholly)
{
    TextureBitmap texture(257, 131);
    texture.SetPalette(MakeTintPalette(0x004080C0));
    GenerateTexture(texture, false, 0.62f, 0.18f, ContrastOf(35));
    TGIFImage image;
    image.Assign(texture);
    Bytes pixels;
    for (int y = 0; y < texture.Height(); ++y)
        pixels.insert(pixels.end(), texture.ScanLine(y), texture.ScanLine(y) + texture.Width());
    const std::vector<PaletteEntry> palette(texture.Palette().begin(), texture.Palette().end());
    // The files can be compared whole because 256 colours give size field 7 in the screen flags,
    // the same value giflib writes there without a global table.
    EXPECT_EQ(SaveToBytes(image), EncodeWithGiflib(texture.Width(), texture.Height(), pixels, palette, false));
}

}  // namespace
