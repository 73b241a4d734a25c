#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "export/Bmp.h"
#include "export/SaveTexture.h"
#include "support/FullStream.h"
#include "texture/GenerateTexture.h"

using namespace velmora;
using test::FullStream;

namespace {

std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16At(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

TextureBitmap SampleTexture(int w, int h)
{
    TextureBitmap t(w, h);
    t.SetPalette(MakeTintPalette(0x00336699));
    GenerateTexture(t, true, 0.6f, 0.11f, ContrastOf(50));
    return t;
}

std::vector<std::uint8_t> Written(const TextureBitmap& t, void (*writer)(const TextureBitmap&, TStream&, Progress*))
{
    TMemoryStream stream;
    writer(t, stream, nullptr);
    return stream.Data();
}

struct BmpCase {
    int width, height;
};

class BmpFields : public testing::TestWithParam<BmpCase> {};

// Reads every field back and checks it against the file layout.
TEST_P(BmpFields, HeadersColourTableAndRowsBottomFirst)
{
    const auto [w, h] = GetParam();
    const TextureBitmap t = SampleTexture(w, h);
    for (int bits : {8, 24}) {
        const auto bytes = Written(t, bits == 8 ? WriteBmp8 : WriteBmp24);
        const std::size_t stride = (std::size_t(w) * bits / 8 + 3) / 4 * 4;
        SCOPED_TRACE(bits);
        ASSERT_EQ(bytes.size(), 1078 + stride * h);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(U32At(bytes, 2), bytes.size());
        EXPECT_EQ(U32At(bytes, 6), 0u);
        EXPECT_EQ(U32At(bytes, 10), 1078u);
        EXPECT_EQ(U32At(bytes, 14), 40u);
        EXPECT_EQ(U32At(bytes, 18), std::uint32_t(w));
        EXPECT_EQ(U32At(bytes, 22), std::uint32_t(h));
        EXPECT_EQ(U16At(bytes, 26), 1);
        EXPECT_EQ(U16At(bytes, 28), bits);
        EXPECT_EQ(U32At(bytes, 30), 0u);
        EXPECT_EQ(U32At(bytes, 34), stride * h);
        EXPECT_EQ(U32At(bytes, 38), 0u);
        EXPECT_EQ(U32At(bytes, 42), 0u);
        EXPECT_EQ(U32At(bytes, 46), 256u);
        EXPECT_EQ(U32At(bytes, 50), 0u);
        for (int i = 0; i < 256; ++i) {
            const PaletteEntry& e = t.Palette()[i];
            const std::uint8_t* q = &bytes[54 + 4 * i];
            ASSERT_EQ((PaletteEntry{q[2], q[1], q[0], q[3]}), (PaletteEntry{e.Red, e.Green, e.Blue, 0})) << i;
        }
        for (int row = 0; row < h; ++row) {
            const std::uint8_t* stored = &bytes[1078 + (h - 1 - row) * stride];
            for (int x = 0; x < w; ++x) {
                const std::uint8_t index = t.Pixel(row, x);
                if (bits == 8) {
                    ASSERT_EQ(stored[x], index);
                } else {
                    const PaletteEntry& e = t.Palette()[index];
                    ASSERT_EQ((PaletteEntry{stored[3 * x + 2], stored[3 * x + 1], stored[3 * x], 0}), e);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paddings, BmpFields, testing::Values(BmpCase{5, 5}, BmpCase{6, 3}, BmpCase{8, 2}, BmpCase{7, 9}),
                         [](const testing::TestParamInfo<BmpCase>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(Bmp, EightAndTwentyFourBitHeadersDifferOnlyInSizeAndDepth)
{
    const TextureBitmap t = SampleTexture(13, 11);
    auto b8 = Written(t, WriteBmp8), b24 = Written(t, WriteBmp24);
    b8.resize(1078), b24.resize(1078);
    for (std::size_t at : {2, 34})  // bfSize, biSizeImage
        std::memset(&b8[at], 0, 4), std::memset(&b24[at], 0, 4);
    b8[28] = b24[28] = 0;  // biBitCount
    EXPECT_EQ(b8, b24);
}

TEST(Bmp, ShortWriteIsAStreamWriteError)
{
    const TextureBitmap t = SampleTexture(20, 20);
    for (std::size_t limit : {0, 100, 1078, 1400}) {
        FullStream eight(limit), twentyFour(limit);
        EXPECT_THROW(WriteBmp8(t, eight), StreamWriteError) << limit;
        EXPECT_THROW(WriteBmp24(t, twentyFour), StreamWriteError) << limit;
    }
    try {
        FullStream full(0);
        WriteBmp8(t, full);
    } catch (const StreamWriteError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
}

// Keeps the first write, the headers, and stops the writer at the next: the
// rows of the textures below run to gigabytes.
class HeadersOnly : public TStream {
public:
    struct Enough {};
    std::size_t Write(const void* buffer, std::size_t count) override
    {
        if (!headers_.empty())
            throw Enough();
        headers_.assign(static_cast<const std::uint8_t*>(buffer), static_cast<const std::uint8_t*>(buffer) + count);
        return count;
    }
    const std::vector<std::uint8_t>& Headers() const { return headers_; }

private:
    std::vector<std::uint8_t> headers_;
};

// bfSize and biSizeImage are 32-bit: the largest files that fit and the
// smallest that do not, in both depths. The textures' memory is only
// reserved, never touched.
TEST(Bmp, FilesBeyondThe32BitSizesAreRefusedBeforeAnyByte)
{
    const struct {
        int bits, width, height;
        bool fits;
    } cases[] = {{8, 65536, 65535, true}, {8, 65536, 65536, false}, {24, 21845, 65535, true}, {24, 21845, 65536, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.width << "x" << c.height);
        const TextureBitmap huge(c.width, c.height);
        HeadersOnly stream;
        const auto write = [&] { (c.bits == 8 ? WriteBmp8 : WriteBmp24)(huge, stream, nullptr); };
        if (c.fits) {
            EXPECT_THROW(write(), HeadersOnly::Enough);
            ASSERT_EQ(stream.Headers().size(), 1078u);
            const std::uint64_t stride = (std::uint64_t(c.width) * c.bits / 8 + 3) / 4 * 4, pixels = stride * c.height;
            EXPECT_EQ(U32At(stream.Headers(), 2), 1078 + pixels);
            EXPECT_EQ(U32At(stream.Headers(), 34), pixels);
        } else {
            try {
                write();
                FAIL() << "no error";
            } catch (const std::length_error& e) {
                EXPECT_STREQ(e.what(), "Image too large for a BMP file");
            }
            EXPECT_TRUE(stream.Headers().empty());
        }
    }
}

TEST(Bmp, UncreatableFileNamesTheFile)
{
    const std::string name = (std::filesystem::temp_directory_path() / "no-such-folder-velmora" / "t.bmp").string();
    try {
        SaveTexture(SampleTexture(5, 5), TextureFormat::Bmp8, name);
        FAIL() << "expected an error";
    } catch (const CreateFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + name);
    }
}

}  // namespace
