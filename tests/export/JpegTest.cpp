/*
 * Compresses textures to JPEG in memory and has libjpeg read them back, so that settings, colours
 * and row order are judged by an independent decoder. Compressed produces the bytes, and Decode
 * turns them into a plain record of header fields and RGB rows for the tests to compare. Marker
 * counts are taken from the raw bytes instead, and the last tests cover repeatability and a stream
 * that refuses data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>

#include <jpeglib.h>

#include "export/Jpeg.h"
#include "export/SaveTexture.h"
#include "texture/GenerateTexture.h"

using namespace velmora;

namespace {

// Neither side is a multiple of 16, the block size with 2x2 sampling: 123 = 7 * 16 + 11 and 77 = 4
// * 16 + 13. The right and bottom blocks are therefore only part full.
TextureBitmap SampleTexture()
{
    TextureBitmap t(123, 77);
    t.SetPalette(MakeTintPalette(0x003080F0));
    GenerateTexture(t, true, 0.42f, 0.07f, ContrastOf(50));
    return t;
}

std::vector<std::uint8_t> Compressed(const TextureBitmap& t)
{
    TMemoryStream stream;
    WriteJpeg(t, stream);
    return stream.Data();
}

// What libjpeg's decompressor reads back from the file.
struct Decoded {
    // The starting values differ from what the settings test expects, so a field left unfilled
    // makes it fail.
    bool progressive = true, jfif = false;
    int densityUnit = -1, xDensity = 0, yDensity = 0, components = 0, colorSpace = 0;
    int sampling[3][2] = {};
    bool quantAllOnes[2] = {};
    int quantFirst[2][2] = {};  // the first two entries of each table
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

Decoded Decode(const std::vector<std::uint8_t>& bytes)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before the decompressor is created, since creation may
    // already report errors.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    // The data is read in place, not copied, so the bytes must stay alive until decoding ends.
    jpeg_mem_src(&cinfo, bytes.data(), bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    Decoded d;
    d.progressive = cinfo.progressive_mode;
    d.jfif = cinfo.saw_JFIF_marker;
    d.densityUnit = cinfo.density_unit, d.xDensity = cinfo.X_density, d.yDensity = cinfo.Y_density;
    d.components = cinfo.num_components, d.colorSpace = cinfo.jpeg_color_space;
    for (int c = 0; c < cinfo.num_components && c < 3; ++c)
        d.sampling[c][0] = cinfo.comp_info[c].h_samp_factor, d.sampling[c][1] = cinfo.comp_info[c].v_samp_factor;
    for (int t = 0; t < 2; ++t) {
        // A missing table counts as false, and the loop below stops at the first entry other than
        // 1.
        d.quantAllOnes[t] = cinfo.quant_tbl_ptrs[t] != nullptr;
        for (int k = 0; k < DCTSIZE2 && d.quantAllOnes[t]; ++k)
            d.quantAllOnes[t] = cinfo.quant_tbl_ptrs[t]->quantval[k] == 1;
        for (int k = 0; k < 2 && cinfo.quant_tbl_ptrs[t]; ++k)
            d.quantFirst[t][k] = cinfo.quant_tbl_ptrs[t]->quantval[k];
    }
    // The output format must be chosen after the header is read, which sets a default, and before
    // decompression starts.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    d.width = cinfo.output_width, d.height = cinfo.output_height;
    d.rgb.resize(std::size_t(d.width) * d.height * 3);
    // Reading a row advances output_scanline, which both ends the loop and places the next row,
    // 123 * 3 = 369 bytes further on for the sample.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = &d.rgb[std::size_t(cinfo.output_scanline) * d.width * 3];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return d;
}

TEST(Jpeg, SettingsReadBackByLibjpeg)
{
    const std::vector<std::uint8_t> bytes = Compressed(SampleTexture());
    const Decoded d = Decode(bytes);
    EXPECT_TRUE(d.jfif);
    EXPECT_EQ(d.densityUnit, 0);
    EXPECT_EQ(d.xDensity, 1);
    EXPECT_EQ(d.yDensity, 1);
    EXPECT_FALSE(d.progressive);
    EXPECT_EQ(d.components, 3);
    EXPECT_EQ(d.colorSpace, JCS_YCbCr);
    EXPECT_EQ(d.sampling[0][0], 2);
    EXPECT_EQ(d.sampling[0][1], 2);
    // Both factors are packed into one number: 1 across and 1 down gives 11.
    for (int c : {1, 2})
        EXPECT_EQ(d.sampling[c][0] * 10 + d.sampling[c][1], 11) << c;
    EXPECT_TRUE(d.quantAllOnes[0]);
    EXPECT_TRUE(d.quantAllOnes[1]);

    // One baseline frame (SOF0), one scan, and no restart markers.
    int baselineFrames = 0, otherFrames = 0, scans = 0, restarts = 0;
    // Starts after the two-byte start marker. In coded data a literal 0xFF is followed by a zero
    // byte, so it is not taken for one of these markers.
    for (std::size_t i = 2; i + 1 < bytes.size(); ++i) {
        if (bytes[i] != 0xFF) continue;
        const std::uint8_t m = bytes[i + 1];
        baselineFrames += m == 0xC0;
        // C4, C8 and CC lie in the range of frame markers but do not start a frame.
        otherFrames += m >= 0xC1 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        scans += m == 0xDA;
        // DD defines a restart interval, without which no restart markers are used.
        restarts += m == 0xDD;
    }
    EXPECT_EQ(baselineFrames, 1);
    EXPECT_EQ(otherFrames, 0);
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(restarts, 0);
}

// Mean absolute difference per channel between the decoded picture and the
// texture's colours, rows read top first or, for contrast, bottom first.
double MeanError(const TextureBitmap& t, const Decoded& d, bool flipped)
{
    double error = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) {
            const PaletteEntry& e = t.Palette()[t.Pixel(flipped ? t.Height() - 1 - y : y, x)];
            const std::uint8_t* p = &d.rgb[(std::size_t(y) * t.Width() + x) * 3];
            error += std::abs(p[0] - e.Red) + std::abs(p[1] - e.Green) + std::abs(p[2] - e.Blue);
        }
    return error / (t.Width() * t.Height() * 3);
}

TEST(Jpeg, ShowsTheTextureColoursTopRowFirst)
{
    // Grey, so that chroma subsampling loses nothing, and darker row by row.
    TextureBitmap t(64, 80);
    t.SetPalette(MakeTintPalette(0x00FFFFFF));
    // The values run from 255 in row 0 to 255 - 3 * 79 = 18 in the last, so none wraps around in a
    // byte.
    for (int y = 0; y < t.Height(); ++y)
        std::fill_n(t.ScanLine(y), t.Width(), static_cast<std::uint8_t>(255 - 3 * y));
    const Decoded d = Decode(Compressed(t));
    ASSERT_EQ(d.width, t.Width());
    ASSERT_EQ(d.height, t.Height());
    const double error = MeanError(t, d, false);
    EXPECT_LT(error, 1.0);
    // The same measure must be large for reversed rows, or the small error above would prove
    // nothing about their order.
    EXPECT_GT(MeanError(t, d, true), 50.0);
}

// Quality 50 takes the example tables of the JPEG standard as they are
// (16, 11, ... and 17, 18, ...), 25 doubles them, and 100, the default, makes
// every entry 1.
TEST(Jpeg, QualityScalesTheStandardTables)
{
    // The first two values are from the luminance table, the others from the chrominance table. At
    // 100 libjpeg scales by 200 - 2 * 100 = 0 percent and raises the zeros to 1.
    const std::pair<int, std::array<int, 4>> cases[] = {
        {50, {16, 11, 17, 18}}, {25, {32, 22, 34, 36}}, {100, {1, 1, 1, 1}}};
    for (const auto& [quality, expected] : cases) {
        TextureFileOptions options;
        options.JpegQuality = quality;
        TMemoryStream out;
        WriteTexture(SampleTexture(), TextureFormat::Jpeg, out, options);
        const Decoded d = Decode(out.Data());
        EXPECT_EQ((std::array<int, 4>{d.quantFirst[0][0], d.quantFirst[0][1], d.quantFirst[1][0], d.quantFirst[1][1]}),
                  expected)
            << quality;
    }
}

TEST(Jpeg, TwoSavesOfOneTextureAreIdentical)
{
    const TextureBitmap t = SampleTexture();
    EXPECT_EQ(Compressed(t), Compressed(t));
}

class RefusingStream : public TStream {
public:
    // Takes nothing and does not throw, so the writer must compare the count itself.
    std::size_t Write(const void*, std::size_t) override { return 0; }
};

TEST(Jpeg, ShortWriteIsAStreamWriteError)
{
    RefusingStream refusing;
    EXPECT_THROW(WriteJpeg(SampleTexture(), refusing), StreamWriteError);
}

}  // namespace
