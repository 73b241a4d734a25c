/*
 * Saves the generated HTML test page to a temporary folder and checks the bytes on disk: line
 * ends, encoding, fixed lines and the effect of a font colour. Most checks go through the
 * fixture's Written, which saves a page and returns its lines, so line numbers here count from
 * zero. The encoding test instead converts the raw bytes back to UTF-8 and compares them with the
 * page's own lines.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <iconv.h>

#include "html/TestPage.h"
#include "support/TempFolder.h"

using namespace velmora;
using namespace velmora::test;
namespace fs = std::filesystem;

namespace {

// The file's lines, split at CR LF, each checked to end with one.
std::vector<std::string> LinesOf(const std::string& bytes)
{
    // Text after the last CR LF is not returned as a line; it leaves start short of the size and
    // fails the check below. An empty file gives no lines and passes.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "the last line ends with CR LF too";
    return lines;
}

// Bytes of Windows-1251 as UTF-8.
std::string FromWindows1251(const std::string& bytes)
{
    iconv_t converter = iconv_open("UTF-8", "WINDOWS-1251");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no converter from Windows-1251");
    std::string text(3 * bytes.size(), '\0');  // at most three bytes a character
    char* in = const_cast<char*>(bytes.data());
    char* out = text.data();
    std::size_t inLeft = bytes.size(), outLeft = text.size();
    const bool failed = iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1);
    // Closed before the result is looked at, so the converter is released on the throwing path
    // too.
    iconv_close(converter);
    if (failed)
        throw std::runtime_error("not Windows-1251");
    // iconv counts outLeft down as it writes, so what remains is the unused tail of the oversized
    // buffer.
    text.resize(text.size() - outLeft);
    return text;
}

class TestPageFile : public testing::Test {
protected:
    // Each call writes the same zel.htm, so afterwards the folder holds the page saved last.
    std::vector<std::string> Written(const TestPageTemplate& page)
    {
        const fs::path file = folder_ / "zel.htm";
        page.SaveToFile(file.string());
        return LinesOf(ReadAll(file));
    }
    TempFolder temp_;
    // Refers into temp_, so it must be declared after it: members are initialised in order of
    // declaration.
    const fs::path& folder_ = temp_.Path();
};

TEST(ColorText, RedAndBlueSwappedSixUpperCaseDigits)
{
    EXPECT_EQ(ColorText(0x000000FF), "FF0000");
    // The lowest byte of a TColor is red, while HTML writes red first: 0x00030201 has red 01,
    // green 02 and blue 03, giving "010203".
    EXPECT_EQ(ColorText(0x00030201), "010203");
    EXPECT_EQ(ColorText(0x00000000), "000000");
    EXPECT_EQ(ColorText(0x00FFFFFF), "FFFFFF");
    EXPECT_EQ(ColorText(0x00ABCDEF), "EFCDAB");
}

TEST_F(TestPageFile, StartsWithBlackTextOnTheTextureBackground)
{
    const std::vector<std::string> lines = Written(TestPageTemplate());
    // Fatal on a mismatch, because the checks below index lines up to 110.
    ASSERT_EQ(lines.size(), 111u);
    EXPECT_EQ(lines[3], "<body");
    EXPECT_EQ(lines[4], "background=\"zel_bg.bmp\" ");
    EXPECT_EQ(lines[5], "bgcolor=aqua");
    EXPECT_EQ(lines[6], "text=black");
    EXPECT_EQ(lines[7], "link=black");
    EXPECT_EQ(lines[8], "vlink=black");
    EXPECT_EQ(lines[9], "lang=ru>");
    EXPECT_EQ(lines[12], "<table width=\"100%\"  border=1>");
    EXPECT_EQ(lines[13], "  <tr><td align=center><font color=black   size=4> Black   </font>");
    EXPECT_EQ(lines[27], "      <td align=center><font color=fuchsia size=4> Fuchsia </font>");
    EXPECT_EQ(lines[30], "</table>");
    EXPECT_EQ(lines[109], "</body>");
    EXPECT_EQ(lines[110], "</html>");
    EXPECT_NE(lines[107].find("<a href=\"mailto:" VELMORA_MAIL_ADDRESS "\"> "), std::string::npos);
    EXPECT_TRUE(lines[107].ends_with(" </A></b>"));
}

// The sixteen colour cells: the name padded to eight after "color=", the label
// to eight before "</font>".
TEST_F(TestPageFile, ColourTableCellsArePadded)
{
    const std::vector<std::string> lines = Written(TestPageTemplate());
    for (int i : {13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29}) {
        const std::string& line = lines[i];
        const auto color = line.find("color=") + 6;
        // For black, five letters and three blanks fill the eight places, so "size=4" starts right
        // after them.
        EXPECT_EQ(line.substr(color + 8, 6), "size=4") << i;
        // The 8 taken off is the length of "size=4> ", which leaves the width of the padded label.
        EXPECT_EQ(line.find("</font>") - line.find("size=4> ") - 8, 8u) << i;
    }
}

// The whole file read back as Windows-1251 is the page's text, line by line.
TEST_F(TestPageFile, ReadsBackFromWindows1251AsThePageText)
{
    const TestPageTemplate page;
    // The comma operator saves the page first and then yields the path, so ReadAll finds the file
    // already written.
    const std::string bytes = ReadAll((Written(page), folder_ / "zel.htm"));
    EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF")) << "no byte-order mark";
    // "Закладка" in Windows-1251, one byte a letter.
    EXPECT_NE(bytes.find("\xC7\xE0\xEA\xEB\xE0\xE4\xEA\xE0 Generate Texture:"), std::string::npos);
    std::string text;
    for (const std::string& line : page.Lines())
        text += line + "\r\n";
    EXPECT_EQ(FromWindows1251(bytes), text);
}

TEST_F(TestPageFile, FontColourReplacesLinesSixToEight)
{
    // The page without a chosen colour is the baseline. It names its colour black, whereas
    // choosing 0 writes "#000000".
    const std::vector<std::string> start = Written(TestPageTemplate());
    const struct {
        TColor color;
        const char* text;
    } cases[] = {{0x000000FF, "FF0000"}, {0x00030201, "010203"}, {0x00000000, "000000"}, {0x00FFFFFF, "FFFFFF"}};
    for (const auto& c : cases) {
        TestPageTemplate page;
        page.SetFontColor(0x00123456);  // only the last choice stays
        page.SetFontColor(c.color);
        const std::vector<std::string> lines = Written(page);
        ASSERT_EQ(lines.size(), 111u);
        EXPECT_EQ(lines[6], std::string("text=\"#") + c.text + "\"");
        EXPECT_EQ(lines[7], std::string("link=\"#") + c.text + "\"");
        EXPECT_EQ(lines[8], std::string("vlink=\"#") + c.text + "\"");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i < 6 || i > 8) {
                EXPECT_EQ(lines[i], start[i]) << i;
            }
        }
    }
}

}  // namespace
