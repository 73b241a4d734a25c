/*
 * Checks the saved GIF file byte by byte and the behaviour when it cannot be written. Images are
 * built from textures or single pixels, saved to memory, and inspected at fixed offsets: 13 bytes
 * of signature and screen descriptor, 10 of image descriptor when no global table or extension
 * comes between, then the local table and the image data. Further tests vary the content that
 * decides the version and flags. The last group lets the output fail, through a stream that stops
 * at a chosen byte or a path that cannot be created, and covers saving to a file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "GifTestSupport.h"
#include "texture/GenerateTexture.h"

using namespace velmora;
using namespace velmora::test;

namespace {

TextureBitmap MakeTexture(int width, int height)
{
    TextureBitmap texture(width, height);
    texture.SetPalette(MakeTintPalette(clAqua));
    GenerateTexture(texture, true, 0.37f, 0.21f, ContrastOf(20));
    return texture;
}

TEST(GIFFile, DefaultTextureStartsWithTheFixedLayout)
{
    const TextureBitmap texture = MakeTexture(100, 100);
    TGIFImage image;
    image.Assign(texture);
    const Bytes file = SaveToBytes(image);

    const Bytes prefix = {0x47, 0x49, 0x46, 0x38, 0x37, 0x61, 0x64, 0x00, 0x64, 0x00, 0x77, 0x00,
                          0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x64, 0x00, 0x87};
    // A full table ends at 23 + 3 * 256 = 791. The code-size byte, the block terminator and the
    // trailer add three more, so 794 is the length without any codes, and the checks below may
    // index up to there.
    ASSERT_GT(file.size(), 794u);
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), file.begin()));
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& entry = texture.Palette()[i];
        EXPECT_EQ(file[23 + 3 * i], entry.Red) << i;
        EXPECT_EQ(file[24 + 3 * i], entry.Green) << i;
        EXPECT_EQ(file[25 + 3 * i], entry.Blue) << i;
    }
    EXPECT_EQ(file[791], 8);
    EXPECT_EQ(file[file.size() - 2], 0x00);
    EXPECT_EQ(file.back(), 0x3B);

    // N = D + (D + 254) / 255 for D bytes of codes
    const CodeStream codes = ReadCodeStream(Bytes(file.begin() + 791, file.end() - 1));
    std::size_t packed = 0;
    for (int length : codes.blockLengths)
        packed += length;
    // Each started block of 255 bytes costs one length byte: 256 bytes of codes need 2, which
    // gives 794 + 256 + 2 = 1052.
    EXPECT_EQ(file.size(), 794 + packed + (packed + 254) / 255);
}

TEST(GIFFile, FiveByFiveZerosIs806Bytes)
{
    TGIFImage image;
    image.Assign(TextureBitmap(5, 5));
    const Bytes file = SaveToBytes(image);
    // The codes take 11 bytes in one sub-block, so the file has 794 + 11 + 1 bytes. The 15 bytes
    // compared are the code size, the length, the codes, the terminator and the trailer.
    ASSERT_EQ(file.size(), 806u);
    const Bytes tail = {0x08, 0x0B, 0x00, 0x01, 0x08, 0x1C, 0x48, 0xB0, 0xA0, 0x41, 0x82, 0x01, 0x01, 0x00, 0x3B};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), file.end() - 15));
}

// The size field n stands for 2^(n + 1) entries, so 17 colours need field 4 and 32 entries.
struct ColorTableCase {
    int colors;
    std::uint8_t sizeField;
    int entriesWritten;
};

class ColorTables : public testing::TestWithParam<ColorTableCase> {};

// The smallest field is 0, so one colour is written as two entries. The code size is one more than
// the field but at least 2, which is why tables of one or two colours still start their data with
// 2.
TEST_P(ColorTables, AreFilledToAPowerOfTwo)
{
    const ColorTableCase& c = GetParam();
    TGIFImage image;
    AddSubImage(image, 1, 1, {0}, c.colors);
    const Bytes file = SaveToBytes(image);

    EXPECT_EQ(file[22], 0x80 | c.sizeField);
    // The screen flags carry the number twice, as resolution and as size field, and bit 7 stays
    // clear without a global table: 17 colours give 0x44 here and 0x84 in the image descriptor.
    EXPECT_EQ(file[10], (c.sizeField << 4) | c.sizeField);
    const auto palette = DistinctPalette(c.colors);
    for (int i = 0; i < c.entriesWritten; ++i) {
        const Bytes expected = i < c.colors ? Bytes{palette[i].Red, palette[i].Green, palette[i].Blue} : Bytes{0, 0, 0};
        EXPECT_EQ(Bytes(file.begin() + 23 + 3 * i, file.begin() + 26 + 3 * i), expected) << i;
    }
    // The code-size byte follows the table directly.
    EXPECT_EQ(file[23 + 3 * c.entriesWritten], std::max(2, int(c.sizeField) + 1));
}

INSTANTIATE_TEST_SUITE_P(Counts, ColorTables,
                         testing::Values(ColorTableCase{1, 0, 2}, ColorTableCase{2, 0, 2}, ColorTableCase{3, 1, 4},
                                         ColorTableCase{5, 2, 8}, ColorTableCase{17, 4, 32},
                                         ColorTableCase{129, 7, 256}, ColorTableCase{200, 7, 256},
                                         ColorTableCase{256, 7, 256}),
                         [](const testing::TestParamInfo<ColorTableCase>& info) {
                             return std::to_string(info.param.colors) + "Colors";
                         });

TEST(GIFFile, ImageWithoutSubImagesHasNoVersion)
{
    TGIFImage image;
    TMemoryStream stream;
    try {
        image.SaveToStream(stream);
        FAIL() << "no exception";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Unsupported GIF version");
    }
    // The version is settled before the first write, so a refused image leaves no half-written
    // signature behind.
    EXPECT_TRUE(stream.Data().empty());
}

TEST(GIFFile, EmptySubImageLeavesHeaderAndTrailer)
{
    TGIFImage image;
    image.Assign(TextureBitmap());
    // An empty sub-image writes neither descriptor nor data, so only the 13 header bytes and the
    // trailer remain. With no table at all the resolution is -1, and -1 kept to three bits is 7,
    // which matches the 0x77.
    EXPECT_EQ(SaveToBytes(image), (Bytes{'G', 'I', 'F', '8', '7', 'a', 0, 0, 0, 0, 0x77, 0, 0, 0x3B}));

    const auto palette = DistinctPalette(3);
    image.GetColorMap().ImportPalette(palette.data(), 3);
    const Bytes file = SaveToBytes(image);
    // The three global colours are filled up to four entries, 12 bytes that start at offset 13.
    // The last entry, at offset 22, is the zero filler, and the trailer follows.
    ASSERT_EQ(file.size(), 14u + 12u);
    EXPECT_EQ(file[10], 0x91);  // global table, resolution 1, size field 1
    EXPECT_EQ(Bytes(file.begin() + 13, file.begin() + 16), (Bytes{palette[0].Red, palette[0].Green, palette[0].Blue}));
    EXPECT_EQ(Bytes(file.begin() + 22, file.end()), (Bytes{0, 0, 0, 0x3B}));
}

// A comment block, standing in for any extension.
class CommentExtension : public TGIFExtension {
public:
    using TGIFExtension::TGIFExtension;
    // Writes a whole block by itself: introducer, comment label, a sub-block of one byte and the
    // terminator. The sub-image only has to call it at the right place.
    void SaveToStream(TStream& stream) override
    {
        const std::uint8_t block[] = {0x21, 0xFE, 0x01, 'x', 0x00};
        stream.WriteBuffer(block, sizeof block);
    }
};

TEST(GIFFile, SortedTableMakes89aAndSetsTheSortBit)
{
    TGIFImage image;
    TGIFSubImage& subImage = AddSubImage(image, 1, 1, {0}, 4);
    subImage.ColorMap().SetOptimized(true);
    const Bytes file = SaveToBytes(image);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
    // The sort flag 0x20 joins the local table bit and size field 1 for four colours, 0xA1 in all.
    EXPECT_EQ(file[22], 0x80 | 0x20 | 0x01);
}

TEST(GIFFile, ExtensionMakes89aAndPrecedesTheDescriptor)
{
    TGIFImage image;
    TGIFSubImage& subImage = AddSubImage(image, 1, 1, {0}, 4);
    subImage.Extensions().Add(std::make_unique<CommentExtension>(image));
    const Bytes file = SaveToBytes(image);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "GIF89a");
    // Without a global table the extension starts right after the 13 header bytes. Its 5 bytes
    // push the descriptor's separator to offset 18.
    EXPECT_EQ(Bytes(file.begin() + 13, file.begin() + 19), (Bytes{0x21, 0xFE, 0x01, 'x', 0x00, 0x2C}));
}

TEST(GIFFile, InterlaceBitIsWrittenWithTheLocalTable)
{
    TGIFImage image;
    AddSubImage(image, 1, 1, {0}, 256, true);
    // Local table 0x80, interlace 0x40 and size field 7 add up to 0xC7.
    EXPECT_EQ(SaveToBytes(image)[22], 0xC7);
}

// The second save starts from whatever the first left in the model, so this fails if saving
// changes anything the output depends on.
TEST(GIFFile, SecondSaveWritesTheSameBytes)
{
    TGIFImage image;
    image.Assign(MakeTexture(64, 48));
    EXPECT_EQ(SaveToBytes(image), SaveToBytes(image));
}

// Takes the first `limit` bytes and then reports short writes.
// Takes bytes up to a limit; a write that comes short there is the last one
// it should see.
class ShortStream : public TStream {
public:
    explicit ShortStream(std::size_t limit) : limit_(limit) {}
    // Stored bytes never exceed the limit, so the subtraction cannot wrap. A write that exactly
    // reaches the limit is still whole; the next one of at least one byte takes nothing and counts
    // as short. With a limit of 3, a 6-byte write stores 3 bytes and returns 3.
    std::size_t Write(const void* buffer, std::size_t count) override
    {
        // Tested before the flag is updated, so the short write itself is not counted, only those
        // that come after it.
        if (cameShort_)
            ++writesAfterShort_;
        const std::size_t n = std::min(count, limit_ - data_.size());
        cameShort_ = cameShort_ || n < count;
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        data_.insert(data_.end(), bytes, bytes + n);
        return n;
    }
    const Bytes& Data() const { return data_; }
    int WritesAfterShort() const { return writesAfterShort_; }

private:
    std::size_t limit_;
    Bytes data_;
    bool cameShort_ = false;
    int writesAfterShort_ = 0;
};

// Where the stream stops taking bytes: counted from the start of the file,
// or, when negative, back from its end.
struct ShortWriteCase {
    const char* block;
    std::ptrdiff_t limit;
};

class ShortWrites : public testing::TestWithParam<ShortWriteCase> {};

// Every block of the file, the fixed ones included, fails at once when it
// cannot be written whole.
TEST_P(ShortWrites, EndTheFileWithAWriteError)
{
    TGIFImage image;
    image.Assign(MakeTexture(40, 40));
    const Bytes whole = SaveToBytes(image);
    const std::ptrdiff_t limit = GetParam().limit;
    // Negative limits count back from the end: -1 leaves out the trailer and -2 the block
    // terminator as well.
    ShortStream stream(limit >= 0 ? limit : whole.size() + limit);
    try {
        image.SaveToStream(stream);
        FAIL() << "no exception";
    } catch (const StreamWriteError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
    // What arrived must be an exact beginning of the good file, so the failure neither reorders
    // nor alters bytes sent earlier.
    EXPECT_TRUE(std::equal(stream.Data().begin(), stream.Data().end(), whole.begin()));
    // The writer must give up at the first short write; carrying on would put later blocks behind
    // a gap.
    EXPECT_EQ(stream.WritesAfterShort(), 0);
}

// Each limit falls inside or right before its block: the signature takes offsets 0 to 5, the
// screen descriptor 6 to 12, the image descriptor 13 to 22 and the table 23 to 790. Offset 791 is
// the code size and 792 the length of the first sub-block.
INSTANTIATE_TEST_SUITE_P(Blocks, ShortWrites,
                         testing::Values(ShortWriteCase{"Signature", 3}, ShortWriteCase{"ScreenDescriptor", 8},
                                         ShortWriteCase{"ImageDescriptor", 15}, ShortWriteCase{"ColorTable", 100},
                                         ShortWriteCase{"CodeSize", 791}, ShortWriteCase{"FirstSubBlock", 792},
                                         ShortWriteCase{"InFirstSubBlock", 800}, ShortWriteCase{"Terminator", -2},
                                         ShortWriteCase{"Trailer", -1}),
                         [](const auto& info) { return std::string(info.param.block); });

// Only picks a path and does not create the file; the destructor removes whatever is there, and a
// missing file is no error. The process id keeps parallel test runs apart, but two objects in one
// process share the path, so use one at a time.
class TempFile {
public:
    TempFile() : path_(std::filesystem::temp_directory_path() / ("velmora-gif-test-" + std::to_string(::getpid()) + ".gif")) {}
    ~TempFile() { std::filesystem::remove(path_); }
    std::string Name() const { return path_.string(); }
    // Opened in binary mode and read through a buffer iterator, which skips no whitespace, so the
    // bytes come back unchanged. A file that cannot be opened gives an empty result.
    Bytes Read() const
    {
        std::ifstream in(path_, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};

TEST(GIFFile, SaveToFileWritesWhatSaveToStreamWrites)
{
    TGIFImage image;
    image.Assign(MakeTexture(30, 20));
    TempFile file;
    {
        // The old content is far longer than the GIF, so a save that overwrote without truncating
        // would leave a tail of x. The inner scope closes this stream before the save begins.
        std::ofstream old(file.Name(), std::ios::binary);
        old << std::string(100000, 'x');
    }
    image.SaveToFile(file.Name());
    EXPECT_EQ(file.Read(), SaveToBytes(image));
}

TEST(GIFFile, SaveToFileOfAnImageWithoutSubImagesFails)
{
    TGIFImage image;
    TempFile file;
    try {
        image.SaveToFile(file.Name());
        FAIL() << "no exception";
    } catch (const GIFException& e) {
        EXPECT_STREQ(e.what(), "Unsupported GIF version");
    }
}

// The missing directory makes creation fail, and the message must carry the full path as it was
// passed in.
TEST(GIFFile, UncreatableFileIsReportedByName)
{
    TGIFImage image;
    image.Assign(TextureBitmap(2, 2));
    const std::string name = "/nonexistent-velmora-dir/texture.gif";
    try {
        image.SaveToFile(name);
        FAIL() << "no exception";
    } catch (const CreateFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + name);
    }
}

}  // namespace
