// The Comment of a PNG, found among the chunks before the image data without
// reading the rest: in the program's own PNGs, in PNGs that libpng writes
// with other text around it, and never in a file that is cut short, damaged
// or no PNG at all.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "export/Png.h"
#include "export/PngComment.h"
#include "texture/GenerateTexture.h"

using namespace velmora;

namespace {

const std::string Command = "velmora-render --size 40x30 --params 0.71,0.13 --contrast 35 --color 306090";

std::string OwnPng(int width, int height, const std::string& comment)
{
    TextureBitmap t(width, height);
    t.SetPalette(MakeTintPalette(0x00306090));
    GenerateTexture(t, true, 0.71f, 0.13f, ContrastOf(35));
    TMemoryStream stream;
    WritePng(t, stream, comment);
    return {stream.Data().begin(), stream.Data().end()};
}

struct Text {
    const char* Key;
    const char* Value;
    int Compression;  // PNG_TEXT_COMPRESSION_NONE: tEXt, _zTXt: zTXt
};

void WriteToString(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// A small grey PNG from libpng, with texts before the image data and after it.
std::string LibpngPng(const std::vector<Text>& before, const std::vector<Text>& after)
{
    std::string file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, WriteToString, nullptr);
    png_set_IHDR(png, info, 8, 2, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const auto setTexts = [&](const std::vector<Text>& texts) {
        for (const Text& text : texts) {
            png_text entry{};
            entry.compression = text.Compression;
            entry.key = const_cast<char*>(text.Key);
            entry.text = const_cast<char*>(text.Value);
            entry.text_length = std::strlen(text.Value);
            png_set_text(png, info, &entry, 1);
        }
    };
    setTexts(before);
    png_write_info(png, info);
    std::uint8_t row[8] = {0, 32, 64, 96, 128, 160, 192, 224};
    for (int y = 0; y < 2; ++y)
        png_write_row(png, row);
    setTexts(after);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

// Reads from the bytes, counting what it was asked for.
struct Reader {
    const std::string& Bytes;
    std::size_t Asked = 0;
    ReadAt Read()
    {
        return [this](std::uint64_t offset, void* into, std::size_t count) {
            Asked += count;
            if (offset > Bytes.size() || count > Bytes.size() - offset)
                return false;
            std::memcpy(into, Bytes.data() + offset, count);
            return true;
        };
    }
};

std::string CommentOf(const std::string& bytes)
{
    Reader reader{bytes};
    return ReadPngComment(reader.Read());
}

// The error's text, or "found: COMMENT".
std::string Outcome(const std::string& bytes)
{
    try {
        return "found: " + CommentOf(bytes);
    } catch (const PngCommentError& error) {
        return error.what();
    }
}

std::size_t ChunkEnd(const std::string& file, const char* type)
{
    const std::size_t at = file.find(type);
    const std::uint8_t* length = reinterpret_cast<const std::uint8_t*>(file.data()) + at - 4;
    return at + 4 + (std::size_t{length[0]} << 24 | length[1] << 16 | length[2] << 8 | length[3]) + 4;
}

}  // namespace

TEST(PngComment, FoundBeforeTheImageDataAmongOtherTexts)
{
    const struct {
        const char* name;
        std::string file;
        std::string outcome;
    } cases[] = {
        {"the program's own", OwnPng(40, 30, Command), "found: " + Command},
        {"an empty comment", OwnPng(40, 30, ""), "it has no Comment before its image data"},
        {"after other texts", LibpngPng({{"Title", "t", 0}, {"Author", "a", 0}, {"Comment", "second", -1}}, {}),
         "found: second"},
        {"the first of two", LibpngPng({{"Comment", "one", -1}, {"Comment", "two", -1}}, {}), "found: one"},
        {"an empty text", LibpngPng({{"Comment", "", -1}}, {}), "found: "},
        {"compressed (zTXt)", LibpngPng({{"Comment", Command.c_str(), PNG_TEXT_COMPRESSION_zTXt}}, {}),
         "it has no Comment before its image data"},
        {"only after the image data", LibpngPng({{"Title", "t", -1}}, {{"Comment", Command.c_str(), -1}}),
         "it has no Comment before its image data"},
        {"keyword that begins alike", LibpngPng({{"Comments", "no", -1}}, {}), "it has no Comment before its image data"},
        {"no PNG", std::string("GIF89a") + std::string(100, '\0'), "it is not a PNG file"},
        {"empty", "", "it is not a PNG file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Outcome(c.file), c.outcome);
    }
}

// Cut anywhere before the Comment's chunk has ended, the file is refused;
// once it is whole, the rest may be missing.
TEST(PngComment, CutShortAnywhere)
{
    const std::string file = OwnPng(40, 30, Command);
    const std::size_t commentEnd = ChunkEnd(file, "tEXt");
    for (std::size_t size = 0; size < file.size(); ++size) {
        SCOPED_TRACE(size);
        const std::string cut = file.substr(0, size);
        if (size < 8)
            EXPECT_EQ(Outcome(cut), "it is not a PNG file");
        else if (size < commentEnd)
            EXPECT_EQ(Outcome(cut), "it ends before its image data");
        else
            EXPECT_EQ(Outcome(cut), "found: " + Command);
    }
}

// Any changed byte of the Comment's chunk, its length aside, fails its checksum.
TEST(PngComment, DamagedComment)
{
    const std::string file = OwnPng(40, 30, Command);
    const std::size_t start = file.find("tEXt");
    for (std::size_t at = start; at < ChunkEnd(file, "tEXt"); ++at) {
        SCOPED_TRACE(at);
        std::string damaged = file;
        damaged[at] ^= 0x10;
        const std::string outcome = Outcome(damaged);
        // A changed type or keyword makes it another chunk; otherwise the checksum tells.
        EXPECT_TRUE(outcome == "its Comment is damaged" || outcome == "it has no Comment before its image data")
            << outcome;
    }
}

// Only the chunks' headers and the Comment are read, however large the image.
TEST(PngComment, ReadsOnlyTheHead)
{
    const std::string file = OwnPng(2000, 2000, Command);
    ASSERT_GT(file.size(), 1000000u);
    Reader reader{file};
    EXPECT_EQ(ReadPngComment(reader.Read()), Command);
    EXPECT_LT(reader.Asked, 1000u);

    // A chunk that claims to run past the end is passed over, and the end is found.
    std::string lying = file.substr(0, 33) + std::string("\x7f\xff\xff\xf0zzZz", 8) + file.substr(33, 100);
    Reader lyingReader{lying};
    EXPECT_THROW(ReadPngComment(lyingReader.Read()), PngCommentError);
    EXPECT_LT(lyingReader.Asked, 100u);
}
