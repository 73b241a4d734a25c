#include <gtest/gtest.h>

#include "html/TestPage.h"
#include "support/TempFolder.h"

using namespace velmora;
using namespace velmora::test;
namespace fs = std::filesystem;

namespace {

// The file's lines, split at CR LF, each checked to end with one.
std::vector<std::string> LinesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "the last line ends with CR LF too";
    return lines;
}

class TestPageFile : public testing::Test {
protected:
    std::vector<std::string> Written(const TestPageTemplate& page)
    {
        const fs::path file = folder_ / "zel.htm";
        page.SaveToFile(file.string());
        return LinesOf(ReadAll(file));
    }
    TempFolder temp_;
    const fs::path& folder_ = temp_.Path();
};

TEST(ColorText, RedAndBlueSwappedSixUpperCaseDigits)
{
    EXPECT_EQ(ColorText(0x000000FF), "FF0000");
    EXPECT_EQ(ColorText(0x00030201), "010203");
    EXPECT_EQ(ColorText(0x00000000), "000000");
    EXPECT_EQ(ColorText(0x00FFFFFF), "FFFFFF");
    EXPECT_EQ(ColorText(0x00ABCDEF), "EFCDAB");
}

TEST_F(TestPageFile, StartsWithBlackTextOnTheTextureBackground)
{
    const std::vector<std::string> lines = Written(TestPageTemplate());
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
        EXPECT_EQ(line.substr(color + 8, 6), "size=4") << i;
        EXPECT_EQ(line.find("</font>") - line.find("size=4> ") - 8, 8u) << i;
    }
}

TEST_F(TestPageFile, HelpTextIsWindows1251)
{
    const std::string bytes = ReadAll((Written(TestPageTemplate()), folder_ / "zel.htm"));
    EXPECT_EQ(bytes.find("\xEF\xBB\xBF"), std::string::npos) << "no byte-order mark";
    // "Закладка" in Windows-1251.
    EXPECT_NE(bytes.find("\xC7\xE0\xEA\xEB\xE0\xE4\xEA\xE0 Generate Texture:"), std::string::npos);
    for (unsigned char c : bytes)
        EXPECT_NE(c, 0xD0) << "UTF-8 lead bytes of Cyrillic must not appear";
}

TEST_F(TestPageFile, FontColourReplacesLinesSixToEight)
{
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
