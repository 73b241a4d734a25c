/*
 * Checks rules that work on file names as text: finding and changing an extension, deriving a
 * format from it, naming a dark twin, and turning a typed name plus a dialog entry into the name
 * and format to write. No file is created or opened; the tests compare returned values with tables
 * of expected ones. The parameterized suites build their test names from the file names in the
 * tables, so names within a suite must still differ once their punctuation has become "_".
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "export/FileNames.h"

using namespace velmora;

namespace {

// A file name as a test's name, which takes only letters, digits and "_".
std::string TestName(std::string fileName)
{
    // The cast is needed because isalnum accepts only unsigned char values and EOF, and a plain
    // char may be negative. "a.b.txt" becomes "a_b_txt".
    for (char& c : fileName)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return fileName;
}

struct ExtensionCase {
    const char* name;
    const char* extension;
};

class Extensions : public testing::TestWithParam<ExtensionCase> {};

TEST_P(Extensions, LastDotAfterTheLastDelimiter)
{
    EXPECT_EQ(ExtractFileExt(GetParam().name), GetParam().extension);
}

// The only dots in "D:\\my.dir\\file" and "/home/u/my.dir/pic" belong to a folder, so the
// extension is empty. A final dot is an extension of its own, unlike no dot at all.
INSTANTIATE_TEST_SUITE_P(Names, Extensions,
                         testing::Values(ExtensionCase{"a.b.txt", ".txt"}, ExtensionCase{"D:\\my.dir\\file", ""},
                                         ExtensionCase{"name.", "."}, ExtensionCase{"pic", ""},
                                         ExtensionCase{"/home/u/my.dir/pic", ""}, ExtensionCase{"C:pic.gif", ".gif"},
                                         ExtensionCase{"x:.y", ".y"}, ExtensionCase{".hidden", ".hidden"},
                                         ExtensionCase{"pic.JPEG", ".JPEG"}),
                         [](const testing::TestParamInfo<ExtensionCase>& info) { return TestName(info.param.name); });

TEST(Extensions, ChangeReplacesOrAppends)
{
    EXPECT_EQ(ChangeFileExt("a.b.txt", ".gif"), "a.b.gif");
    EXPECT_EQ(ChangeFileExt("D:\\my.dir\\pic", ".gif"), "D:\\my.dir\\pic.gif");
    // The lone dot counts as the old extension and is replaced, so the result has one dot, not
    // two.
    EXPECT_EQ(ChangeFileExt("name.", ".bmp"), "name.bmp");
    EXPECT_EQ(ChangeFileExt("/tmp/my.dir/pic", ".jpg"), "/tmp/my.dir/pic.jpg");
}

// One rule for the Save dialogs' last entries and the renderer: exact
// extensions, each naming its own format.
TEST(FormatByExtension, ExactExtensionsNameTheirFormats)
{
    // Whatever matches no listed extension becomes Bmp24: other letter case, a bare "png" without
    // a dot, or an extension that belongs to a folder.
    const struct {
        const char* name;
        TextureFormat format;
    } cases[] = {{"pic.gif", TextureFormat::Gif},    {"pic.jpg", TextureFormat::Jpeg},
                 {"pic.jpeg", TextureFormat::Jpeg},  {"pic.png", TextureFormat::Png},
                 {"pic.webp", TextureFormat::Webp},  {"pic.GIF", TextureFormat::Bmp24},
                 {"pic.PNG", TextureFormat::Bmp24},  {"pic.bmp", TextureFormat::Bmp24},
                 {"png", TextureFormat::Bmp24},      {"my.png/pic", TextureFormat::Bmp24}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatByExtension(c.name), c.format) << c.name;
}

// The dark twin's name keeps the extension, and with it the format.
TEST(DarkTwinName, DarkBeforeTheExtension)
{
    // Only the last extension moves behind the suffix, so "a.tar.gz" gives "a.tar-dark.gz".
    const std::pair<const char*, const char*> cases[] = {
        {"bg.png", "bg-dark.png"},           {"bg", "bg-dark"},
        {"out/t-{seed}.webp", "out/t-{seed}-dark.webp"}, {"my.dir/bg", "my.dir/bg-dark"},
        {"a.tar.gz", "a.tar-dark.gz"},      {"name.", "name-dark."},
        {"pic.GIF", "pic-dark.GIF"},
    };
    for (const auto& [name, dark] : cases) {
        EXPECT_EQ(DarkTwinName(name), dark) << name;
        EXPECT_EQ(FormatByExtension(dark), FormatByExtension(name)) << name;
    }
}

// Entries 1 to 4 fix the format and adjust the typed extension; entry 5 keeps the name and lets
// its extension decide.
struct ChoiceCase {
    int filterIndex;
    const char* typed;
    const char* written;
    TextureFormat format;
};

class Choices : public testing::TestWithParam<ChoiceCase> {};

TEST_P(Choices, NameAndFormatFollowTheEntry)
{
    const ChoiceCase& c = GetParam();
    const TextureFileChoice choice = ChooseTextureFile(c.typed, c.filterIndex);
    EXPECT_EQ(choice.Name, c.written);
    EXPECT_EQ(choice.Format, c.format);
}

// Entry 3 accepts ".jpeg" as typed but rewrites ".JPEG" to ".jpg", since the match is exact. Index
// 0 gives the same result as entry 5.
INSTANTIATE_TEST_SUITE_P(
    Entries, Choices,
    testing::Values(ChoiceCase{1, "pic.jpg", "pic.bmp", TextureFormat::Bmp24},
                    ChoiceCase{2, "pic", "pic.bmp", TextureFormat::Bmp8},
                    ChoiceCase{3, "pic", "pic.jpg", TextureFormat::Jpeg},
                    ChoiceCase{3, "pic.JPEG", "pic.jpg", TextureFormat::Jpeg},
                    ChoiceCase{3, "pic.jpeg", "pic.jpeg", TextureFormat::Jpeg},
                    ChoiceCase{3, "pic.gif", "pic.jpg", TextureFormat::Jpeg},
                    ChoiceCase{4, "D:\\my.dir\\pic", "D:\\my.dir\\pic.gif", TextureFormat::Gif},
                    ChoiceCase{4, "bg.", "bg.gif", TextureFormat::Gif},
                    ChoiceCase{5, "pic.gif", "pic.gif", TextureFormat::Gif},
                    ChoiceCase{5, "pic.jpeg", "pic.jpeg", TextureFormat::Jpeg},
                    ChoiceCase{5, "pic.jpg", "pic.jpg", TextureFormat::Jpeg},
                    ChoiceCase{5, "pic.GIF", "pic.GIF", TextureFormat::Bmp24},
                    ChoiceCase{5, "pic.png", "pic.png", TextureFormat::Png},
                    ChoiceCase{5, "pic.webp", "pic.webp", TextureFormat::Webp},
                    ChoiceCase{5, "pic.bmp", "pic.bmp", TextureFormat::Bmp24},
                    ChoiceCase{5, "pic", "pic", TextureFormat::Bmp24},
                    ChoiceCase{0, "pic.gif", "pic.gif", TextureFormat::Gif}),
    [](const testing::TestParamInfo<ChoiceCase>& info) {
        // The entry number keeps the names unique, as "pic" is typed under entries 2, 3 and 5.
        return "Entry" + std::to_string(info.param.filterIndex) + "_" + TestName(info.param.typed);
    });

}  // namespace
