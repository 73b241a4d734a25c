// The program's own lossless WebP writer, read back by libwebp's decoder and
// by Pillow: every pixel must be its palette colour, under each of the
// format's fourteen predictors and none, with references and without, for
// one colour to many, packed several to a coded pixel or not, at widths that
// leave a packed pixel part full, wherever the bands of rows join, and where
// blocks of the image take prefix codes of their own.
#include <gtest/gtest.h>

#include <webp/decode.h>
#include <webp/encode.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "export/LosslessWebp.h"
#include "export/SaveTexture.h"
#include "platform/Parallel.h"
#include "support/TempFolder.h"
#include "texture/GenerateTexture.h"

using namespace velmora;
using test::ReadAll;

namespace {

struct WebpCase {
    std::string name;
    TextureBitmap texture;
    detail::LosslessWebpLayout layout;
};

// A texture as the program makes it.
TextureBitmap Generated(int width, int height, bool smooth, int contrast = 20, float gain = 0.71f,
                        float frequency = 0.13f)
{
    TextureBitmap t(width, height);
    t.SetPalette(MakeTintPalette(0x003080F0));
    GenerateTexture(t, smooth, gain, frequency, ContrastOf(contrast));
    return t;
}

// A texture of `colors` palette entries spread over the palette: at random,
// or in bands that drift across the rows as a flat texture's contours do.
TextureBitmap Drawn(int width, int height, int colors, bool random)
{
    TextureBitmap t(width, height);
    t.SetPalette(MakeTintPalette(0x003080F0));
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            const int band = static_cast<int>(std::lround(std::sqrt(double(x) * x + 3.0 * y * y) / 9)) % colors;
            const int k = random ? static_cast<int>((state >> 16) % colors) : band;
            t.ScanLine(y)[x] = static_cast<std::uint8_t>(255 - k * 255 / std::max(colors, 2));
        }
    return t;
}

// Squares of two pixels a side, each a palette entry at random, every
// quarter of the texture drawn from four entries of its own: every other row
// repeats the one above, and, with no predictor, codes made for each
// quarter take the others' literals smaller than one code for all.
TextureBitmap Quarters(int width, int height)
{
    TextureBitmap t(width, height);
    t.SetPalette(MakeTintPalette(0x003080F0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int quarter = (y < height / 2) * 2 + (x < width / 2);
            std::uint32_t square = (std::uint32_t(y / 2) << 16 | std::uint32_t(x / 2)) * 2654435761u;
            square ^= square >> 15, square *= 2246822519u, square ^= square >> 13;
            t.ScanLine(y)[x] = static_cast<std::uint8_t>(quarter * 40 + square % 4 * 9);
        }
    return t;
}

std::vector<WebpCase> Cases()
{
    std::vector<WebpCase> cases;
    cases.push_back({"one_pixel", Generated(1, 1, true), {}});
    cases.push_back({"one_column", Generated(1, 9, true), {}});
    cases.push_back({"one_row", Generated(9, 1, false), {}});
    cases.push_back({"smallest", Generated(5, 5, true), {}});
    cases.push_back({"noisy", Generated(300, 200, false), {}});
    cases.push_back({"mirrored_rows_copied", Generated(300, 201, false), {14, 1 << 20, 1}});
    cases.push_back({"widest_bands", Generated(2000, 600, true), {}});
    cases.push_back({"tall_narrow_bands", Generated(7, 3000, true), {-1, 50}});
    cases.push_back({"contrast_bands_of_one_row", Generated(120, 90, true, 50), {-1, 1}});
    cases.push_back({"flat", Generated(400, 300, true, 20, 1e-21f, 1e-21f), {}});
    cases.push_back({"quarters_with_codes_of_their_own", Quarters(203, 150), {14}});
    // Bands as narrow as they go where blocks take codes of their own: one
    // row of blocks each.
    cases.push_back({"quarters_in_bands_of_a_row_of_blocks", Quarters(203, 150), {14, 1, 1}});
    cases.push_back({"two_colours_as_made", Generated(1000, 701, true, 20, 6e-28f, 6e-28f), {}});
    for (int predictor = 0; predictor <= 14; ++predictor) {
        const std::string name = "predictor_" + std::to_string(predictor);
        cases.push_back({name, Generated(37, 23, predictor % 2 == 0), {predictor, 100}});
        cases.push_back({name + "_copying", Drawn(37, 23, 5, false), {predictor, 100, 1}});
    }
    for (const int colors : {1, 2, 3, 4, 5, 16, 17, 40})
        for (const bool random : {false, true}) {
            const std::string name = std::to_string(colors) + (random ? "_colors_at_random" : "_colors_in_bands");
            for (const auto& [width, height] : {std::pair{1, 1}, {1, 13}, {13, 1}, {29, 17}})
                cases.push_back({name + "_" + std::to_string(width) + "x" + std::to_string(height),
                                 Drawn(width, height, colors, random), {}});
            // Bands of seven rows, references sought everywhere: they join
            // across every border of rows and bands.
            cases.push_back({name + "_in_bands", Drawn(301, 140, colors, random), {-1, 301 * 7, 1}});
        }
    return cases;
}

std::string Colors(const TextureBitmap& t)
{
    std::string rgb;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) {
            const PaletteEntry& e = t.Palette()[t.Pixel(y, x)];
            rgb += {static_cast<char>(e.Red), static_cast<char>(e.Green), static_cast<char>(e.Blue)};
        }
    return rgb;
}

std::string DecodeWithLibwebp(const std::string& file, int& width, int& height)
{
    std::uint8_t* rgb = WebPDecodeRGB(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), &width, &height);
    if (!rgb)
        return "";
    std::string colors(reinterpret_cast<const char*>(rgb), std::size_t(width) * height * 3);
    WebPFree(rgb);
    return colors;
}

// Pillow's colours of every WebP in the folder, beside it.
constexpr char PillowDump[] = R"(
import pathlib, sys
from PIL import Image
for webp in pathlib.Path(sys.argv[1]).glob("*.webp"):
    with Image.open(webp) as image:
        assert image.format == "WEBP"
        webp.with_suffix(".rgb").write_bytes(image.convert("RGB").tobytes())
)";

TEST(LosslessWebp, LibwebpAndPillowReadEveryPixel)
{
    const test::TempFolder folder;
    const std::vector<WebpCase> cases = Cases();
    for (const WebpCase& c : cases) {
        TFileStream file((folder.Path() / (c.name + ".webp")).string());
        detail::WriteLosslessWebp(c.texture, file, c.layout);
        file.Close();
    }
    const auto script = folder.Path() / "dump.py";
    test::WriteAll(script, PillowDump);
    ASSERT_EQ(std::system((SYSTEM_PYTHON " " + script.string() + " " + folder.Path().string()).c_str()), 0);

    for (const WebpCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto webp = folder.Path() / (c.name + ".webp");
        const std::string expected = Colors(c.texture);
        int width = 0, height = 0;
        ASSERT_TRUE(DecodeWithLibwebp(ReadAll(webp), width, height) == expected);
        EXPECT_EQ(width, c.texture.Width());
        EXPECT_EQ(height, c.texture.Height());
        auto pillow = webp;
        EXPECT_TRUE(ReadAll(pillow.replace_extension(".rgb")) == expected);
    }
}

// The bands are a division of the work only: the file is the same however
// the rows are cut, references joined across the cuts or not.
TEST(LosslessWebp, BandsDoNotChangeTheFile)
{
    const std::vector<WebpCase> textures = {
        {"smooth", Generated(61, 47, true), {}},
        {"bands_copied", Drawn(61, 47, 3, false), {-1, 0, 1}},
        {"flat_copied", Generated(61, 47, true, 20, 1e-21f, 1e-21f), {1, 0, 1}},
    };
    for (const WebpCase& c : textures) {
        TMemoryStream whole;
        detail::WriteLosslessWebp(c.texture, whole, {c.layout.Predictor, 1 << 20, c.layout.References});
        for (int bandPixels : {1, 61, 100, 1000}) {
            TMemoryStream banded;
            detail::WriteLosslessWebp(c.texture, banded, {c.layout.Predictor, bandPixels, c.layout.References});
            EXPECT_TRUE(banded.Data() == whole.Data()) << c.name << " " << bandPixels;
        }
    }
}

// Where references pay, blocks of the image take prefix codes of their own
// where that codes them smaller than one code for all: textures of areas
// that each hold values of their own.
TEST(LosslessWebp, BlocksTakeCodesOfTheirOwnWhereThatPays)
{
    const std::vector<WebpCase> textures = {
        {"quarters", Quarters(203, 150), {14}},
        {"flat", Generated(400, 300, true, 20, 1e-21f, 1e-21f), {}},
        {"two_colours", Generated(1000, 701, true, 20, 6e-28f, 6e-28f), {}},
    };
    for (const WebpCase& c : textures) {
        TMemoryStream grouped, single;
        detail::WriteLosslessWebp(c.texture, grouped, c.layout);
        detail::LosslessWebpLayout one = c.layout;
        one.Grouped = false;
        detail::WriteLosslessWebp(c.texture, single, one);
        EXPECT_LT(grouped.Data().size(), single.Data().size()) << c.name;
    }
}

// A stream that cancels the work as soon as anything is written to it.
class CancellingStream : public TStream {
public:
    explicit CancellingStream(Progress& progress) : progress_(progress) {}
    std::size_t Write(const void*, std::size_t count) override
    {
        progress_.Cancel();
        written_ += count;
        return count;
    }
    std::size_t Written() const { return written_; }

private:
    Progress& progress_;
    std::size_t written_ = 0;
};

// Cancelled once its head is out, the writer stops at the next band of rows
// on every thread: at most one band a thread is coded after it.
TEST(LosslessWebp, StopsAtTheNextBandOnceCancelled)
{
    const TextureBitmap t = Generated(500, 400, true);
    constexpr int BandRows = 4;
    Progress progress;
    CancellingStream stream(progress);
    EXPECT_THROW(detail::WriteLosslessWebp(t, stream, {-1, 500 * BandRows}, &progress), WorkCancelled);
    EXPECT_EQ(progress.Total(), 2 * t.Height());
    const auto done = std::llround(progress.Fraction() * double(progress.Total()));
    EXPECT_LE(done, t.Height() + CoreCount() * BandRows);
    TMemoryStream whole;
    WriteLosslessWebp(t, whole);
    EXPECT_LT(stream.Written(), whole.Data().size() / 2);
}

TEST(LosslessWebp, CancelledBeforeItStartsWritesNothing)
{
    Progress progress;
    progress.Cancel();
    TMemoryStream stream;
    EXPECT_THROW(WriteLosslessWebp(Generated(50, 40, true), stream, &progress), WorkCancelled);
    EXPECT_TRUE(stream.Data().empty());
}

// Two steps a row, counted and coded, all taken by the end.
TEST(LosslessWebp, ProgressCountsEveryRowTwice)
{
    const TextureBitmap t = Generated(300, 201, false);
    Progress progress;
    TMemoryStream stream;
    detail::WriteLosslessWebp(t, stream, {-1, 300 * 10}, &progress);
    EXPECT_EQ(progress.Total(), 2 * t.Height());
    EXPECT_EQ(progress.Fraction(), 1.0);
}

// What libwebp makes of the texture with its lossless preset `effort`.
std::vector<std::uint8_t> LibwebpPreset(const TextureBitmap& t, int effort)
{
    WebPConfig config;
    WebPConfigInit(&config);
    WebPConfigLosslessPreset(&config, effort);
    config.exact = 1;
    WebPPicture picture;
    WebPPictureInit(&picture);
    picture.use_argb = 1, picture.width = t.Width(), picture.height = t.Height();
    WebPPictureAlloc(&picture);
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) {
            const PaletteEntry& e = t.Palette()[t.Pixel(y, x)];
            picture.argb[y * picture.argb_stride + x] = 0xFF000000u | e.Red << 16 | e.Green << 8 | e.Blue;
        }
    WebPMemoryWriter memory;
    WebPMemoryWriterInit(&memory);
    picture.writer = WebPMemoryWrite, picture.custom_ptr = &memory;
    const bool encoded = WebPEncode(&config, &picture);
    std::vector<std::uint8_t> file(memory.mem, memory.mem + (encoded ? memory.size : 0));
    WebPMemoryWriterClear(&memory);
    WebPPictureFree(&picture);
    return file;
}

TextureBitmap SeedSeven(int width, int height)
{
    TextureBitmap t(width, height);
    t.SetPalette(MakeTintPalette(clAqua));
    GenerateTexture(t, true, 0.964537501f, 0.322214425f, ContrastOf(20));
    return t;
}

// A smooth texture comes out no larger than libwebp makes it at the
// effort it used to be written with, which takes a hundred times as long.
TEST(LosslessWebp, SmoothTextureAsSmallAsLibwebpsSlowPreset)
{
    const TextureBitmap t = SeedSeven(400, 400);
    TMemoryStream ours;
    WriteLosslessWebp(t, ours);
    const std::size_t theirs = LibwebpPreset(t, 8).size();
    ASSERT_GT(theirs, 0u);
    EXPECT_LE(ours.Data().size(), theirs * 101 / 100);
}

// Textures of few colours or flat ones, where references and packed pixels
// pay, come out within 5 % of libwebp's slow preset too, and a texture of one
// colour in a few dozen bytes.
TEST(LosslessWebp, FewColoursAndFlatTexturesAsSmallAsLibwebpsSlowPreset)
{
    const std::vector<WebpCase> textures = {
        {"one_colour", Drawn(640, 480, 1, false), {}},
        {"two_colours", Drawn(640, 480, 2, false), {}},
        {"four_colours", Drawn(640, 480, 4, false), {}},
        {"seventeen_colours", Drawn(640, 480, 17, false), {}},
        {"flat", Generated(640, 480, true, 20, 1e-21f, 1e-21f), {}},
        {"flat_as_made", Generated(1000, 701, true, 20, 1e-21f, 1e-21f), {}},
        {"two_colours_as_made", Generated(1000, 701, true, 20, 6e-28f, 6e-28f), {}},
    };
    for (const WebpCase& c : textures) {
        TMemoryStream ours;
        WriteLosslessWebp(c.texture, ours);
        const std::size_t theirs = LibwebpPreset(c.texture, 8).size();
        ASSERT_GT(theirs, 0u);
        EXPECT_LE(ours.Data().size(), theirs * 105 / 100) << c.name << ": libwebp " << theirs;
        RecordProperty(c.name, std::to_string(ours.Data().size()) + " against " + std::to_string(theirs));
    }
    TMemoryStream one;
    WriteLosslessWebp(textures[0].texture, one);
    EXPECT_LE(one.Data().size(), 64u);
}

// At every size a WebP comes from the program's own encoder, unless an
// effort is asked for: then from libwebp's preset of that number.
TEST(WebpChoice, OwnEncoderAtEverySizeLibwebpWhenAnEffortIsGiven)
{
    for (const auto& [width, height] : {std::pair{5, 5}, {64, 64}, {300, 200}, {1500, 1100}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        const TextureBitmap t = SeedSeven(width, height);
        TMemoryStream chosen, own;
        WriteTexture(t, TextureFormat::Webp, chosen);
        WriteLosslessWebp(t, own);
        EXPECT_TRUE(chosen.Data() == own.Data());
        for (int effort : {0, 3}) {
            TMemoryStream asked;
            WriteTexture(t, TextureFormat::Webp, asked, {"", effort});
            EXPECT_TRUE(asked.Data() == LibwebpPreset(t, effort)) << "effort " << effort;
        }
    }
}

}  // namespace
