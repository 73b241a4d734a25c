// A texture as a command line: words split as a POSIX shell splits them (the
// shell itself says how), the command the renderer puts in its PNGs, and the
// texture a command describes, read by the renderer's own parser.
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/ShellWords.h"
#include "command/TextureCommand.h"
#include "support/TempFolder.h"
#include "texture/Random.h"

using namespace velmora;

namespace {

// The words that the system's shell makes of the line, each ended by a zero byte.
std::vector<std::string> ShellSplits(const std::string& line)
{
    const test::TempFolder folder;
    const auto script = folder.Path() / "words.sh";
    const auto out = folder.Path() / "words";
    test::WriteAll(script, "printf '%s\\0' " + line + "\n");
    if (std::system(("/bin/sh " + script.string() + " > " + out.string()).c_str()) != 0)
        return {"the shell failed"};
    std::vector<std::string> words;
    const std::string bytes = test::ReadAll(out);
    for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        words.push_back(bytes.substr(start, end - start));
    return words;
}

}  // namespace

// Lines without what a shell would expand ($, *, ~ and the like unquoted).
TEST(ShellWords, SplitAsTheShellSplits)
{
    const char* const lines[] = {
        "velmora-render --size 640x480 --params 0.7,0.3",
        "  spaced \t out  ",
        "'single quoted' \"double quoted\"",
        "a'b'\"c\"d",
        "\"a\\\"b\\\\c\\$d\\x\"",
        "'it''s'",
        "a\\ b c\\\\d \\'e",
        "joined\\\nline next",
        "before \\\n after",
        "\"a quoted\nline\" '\n'",
        "\"joined\\\nin quotes\"",
        "'' \"\" empty",
        "'back\\slash' \"back\\slash\"",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ShellWords(line), ShellSplits(line));
    }
    // Where a shell would end the command, a pasted line break is a blank.
    EXPECT_EQ(ShellWords("velmora-render\r\n--no-smooth\n"), (std::vector<std::string>{"velmora-render", "--no-smooth"}));
    EXPECT_TRUE(ShellWords("").empty());
    EXPECT_THROW(ShellWords("'open"), std::runtime_error);
    EXPECT_THROW(ShellWords("a \"open"), std::runtime_error);
}

TEST(TextureCommand, WhatACommandDescribes)
{
    const RandomGenerator program = ProgramRandom();
    const struct {
        const char* line;
        TTextureInputs inputs;
    } cases[] = {
        {"velmora-render --size 640x480 --params 0.7,0.3 --contrast 20 --color 3366CC",
         {0.7f, 0.3f, 640, 480, 20, true, 0x00CC6633}},
        {"velmora-render --params 1,2", {1, 2, 100, 100, 20, true, clAqua}},
        {"/usr/bin/velmora-render --params=1e-3,4 --no-smooth --contrast=50 --size 5x10000",
         {1e-3f, 4, 5, 10000, 50, false, clAqua}},
        // Where the file goes and in what form plays no part.
        {"velmora-render -o out.webp --format webp --webp-effort 3 --params 0.5,0.25 --color ff0000",
         {0.5f, 0.25f, 100, 100, 20, true, 0x000000FF}},
        {"build/velmora-render --params 0.5,0.25 -o -", {0.5f, 0.25f, 100, 100, 20, true, clAqua}},
        // The worked values of the generator seeded with 1: draws 130 and 10982.
        {"velmora-render --seed 1 --size 7x9",
         {TextureParameter(130), TextureParameter(10982), 7, 9, 20, true, clAqua}},
        {"'velmora-render' \"--params\" '0.5,0.25'", {0.5f, 0.25f, 100, 100, 20, true, clAqua}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(InputsOfCommand(c.line), c.inputs);
    }
    // --dark asks for the dark twin of the same inputs; --pair names the texture itself.
    const TTextureInputs plain{0.5f, 0.25f, 100, 100, 20, true, clAqua};
    TTextureInputs dark = plain;
    dark.Dark = true;
    EXPECT_EQ(InputsOfCommand("velmora-render --params 0.5,0.25 --dark"), dark);
    EXPECT_EQ(InputsOfCommand("velmora-render --params 0.5,0.25"), plain);
    EXPECT_EQ(InputsOfCommand("velmora-render --params 0.5,0.25 --pair -o bg.png"), plain);
    // A seed draws from a generator of its own.
    RandomGenerator after = ProgramRandom(), before = program;
    EXPECT_EQ(after.Draw(), before.Draw());
    EXPECT_FLOAT_EQ(TextureParameter(130), 131.0f / 32767);
}

TEST(TextureCommand, RefusedSayingWhy)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"hello world", "The text is not a velmora-render command line"},
        {"velmora-renderer --params 1,2", "The text is not a velmora-render command line"},
        {"--params 1,2", "The text is not a velmora-render command line"},
        {"velmora-render", "The velmora-render command names no texture: it needs --params WAVEGAIN,RINGFREQ or --seed N"},
        {"velmora-render --size 640x480 -o x.png", "names no texture: it needs --params"},
        {"velmora-render --help --params 1,2", "names no texture: it asks for the renderer's help or version"},
        {"velmora-render --version", "names no texture: it asks for"},
        {"velmora-render --seed 1 --params 1,2", "makes no texture: --seed and --params exclude each other"},
        {"velmora-render --params 0,1", "makes no texture: parameters '0,1' out of range"},
        {"velmora-render --params 1e-50,1", "out of range"},
        {"velmora-render --params 1,nan", "malformed parameters"},
        {"velmora-render --params 1,2 --size 4x4", "makes no texture: size 4x4 out of range"},
        {"velmora-render --params 1,2 --colour 112233", "makes no texture: unknown option '--colour'"},
        {"velmora-render --params '1,2", "The command line has a quote that is not closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            InputsOfCommand(c.line);
            ADD_FAILURE() << "taken";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// The command the renderer writes makes the same inputs again, to the last
// bit of each parameter.
TEST(TextureCommand, CommentGivesTheInputsBack)
{
    const TTextureInputs cases[] = {
        {TextureParameter(0), TextureParameter(32767), 100, 100, 20, true, clAqua},
        {0.1f, 0.2f, 5, 10000, 10, false, 0x00000000},
        {FLT_MIN, FLT_MAX, 10000, 5, 50, true, 0x00FFFFFF},
        {FLT_TRUE_MIN, 1.17549421e-38f, 123, 77, 33, false, 0x00123456},
        {0.333333343f, 3.14159274f, 640, 480, 25, true, 0x00CC6633},
    };
    for (const TTextureInputs& inputs : cases) {
        const std::string comment = TextureComment(inputs);
        SCOPED_TRACE(comment);
        EXPECT_EQ(comment.rfind("velmora-render --size ", 0), 0u);
        EXPECT_EQ(InputsOfCommand(comment), inputs);
        TTextureInputs dark = inputs;
        dark.Dark = true;
        EXPECT_NE(TextureComment(dark).find(" --dark"), std::string::npos);
        EXPECT_EQ(InputsOfCommand(TextureComment(dark)), dark);
    }
}
