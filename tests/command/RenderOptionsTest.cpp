// velmora-render's options as its parser reads them: what each value gives,
// and what a refused line says.
#include <cfloat>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/RenderOptions.h"

using namespace velmora;

namespace {

// The options of the arguments after an output of the test's own.
RenderOptions Parsed(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"-o", "t.jpg"});
    return ParseRenderOptions(arguments);
}

}  // namespace

TEST(RenderOptions, ValuesTakenAsWritten)
{
    const struct {
        std::vector<std::string> arguments;
        float waveGain, ringFreq;  // 0: no parameters given
        TColor color;
    } cases[] = {
        {{"--params", "0.5,0.25"}, 0.5f, 0.25f, clAqua},
        // Blanks around either number, on either side of the comma.
        {{"--params", " 0.5,0.25"}, 0.5f, 0.25f, clAqua},
        {{"--params", "0.5 ,0.25"}, 0.5f, 0.25f, clAqua},
        {{"--params", "0.5, 0.25"}, 0.5f, 0.25f, clAqua},
        {{"--params", "0.5,0.25 "}, 0.5f, 0.25f, clAqua},
        {{"--params=\t0.5 , 0.25\t"}, 0.5f, 0.25f, clAqua},
        {{"--params", "+0.5,+25e-2"}, 0.5f, 0.25f, clAqua},
        {{"--params", "3.40282347e+38,1.40129846e-45"}, FLT_MAX, FLT_TRUE_MIN, clAqua},
        {{"--color", "3366cc"}, 0, 0, 0x00CC6633},
        {{"--color", "#3366CC"}, 0, 0, 0x00CC6633},
        {{"--color=#FF0000"}, 0, 0, 0x000000FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        const RenderOptions options = Parsed(c.arguments);
        if (c.waveGain != 0) {
            ASSERT_TRUE(options.Parameters);
            EXPECT_EQ(options.Parameters->WaveGain, c.waveGain);
            EXPECT_EQ(options.Parameters->RingFreq, c.ringFreq);
        }
        EXPECT_EQ(options.Color, c.color);
    }
    EXPECT_EQ(Parsed({"--json", "--text-color", "#000080"}).TextColor, TColor{0x00800000});
    EXPECT_EQ(Parsed({"--css"}).Css, CssForm::Rule);
    EXPECT_EQ(Parsed({"--css=data"}).Css, CssForm::Data);
    EXPECT_EQ(Parsed({}).JpegQuality, std::nullopt);
    EXPECT_EQ(Parsed({"--jpeg-quality", "1"}).JpegQuality, 1);
    EXPECT_EQ(Parsed({"--jpeg-quality=100"}).JpegQuality, 100);
    EXPECT_TRUE(Parsed({"--dark"}).Dark);
    EXPECT_FALSE(Parsed({"--dark"}).Pair);
    EXPECT_TRUE(Parsed({"--pair"}).Pair);
    EXPECT_FALSE(Parsed({"--pair"}).Dark);
    EXPECT_FALSE(Parsed({}).Dark || Parsed({}).Pair);
    EXPECT_EQ(Parsed({"--pair", "--json", "--dark-text-color", "#C0C0C0"}).DarkTextColor, TColor{0x00C0C0C0});
}

// The texture parameters dialog takes what --params takes, one number at a time.
TEST(RenderOptions, TextureParameterAsParamsTakesIt)
{
    const struct {
        const char* text;
        std::optional<float> value;
    } cases[] = {
        {"0.5", 0.5f},   {" 0.5\t", 0.5f}, {"+1e-3", 1e-3f},         {"1e-45", FLT_TRUE_MIN},
        {"0", {}},       {"-0", {}},       {"-1", {}},              {"1e-50", {}},
        {"1e39", {}},    {"inf", {}},      {"nan", {}},             {"0x1p3", {}},
        {"0,5", {}},     {"", {}},         {" ", {}},               {"+-1", {}},
        {"1 2", {}},     {"1e", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextureParameterOf(c.text), c.value);
    }
}

TEST(RenderOptions, RefusedSayingWhy)
{
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        // Flags take no value; --css takes its one after "=".
        {{"--json=no"}, "option --json takes no value"},
        {{"--no-smooth=false"}, "option --no-smooth takes no value"},
        {{"--no-smooth="}, "option --no-smooth takes no value"},
        {{"--help=me"}, "option --help takes no value"},
        {{"--version=1"}, "option --version takes no value"},
        {{"--css=inline"}, "unknown CSS form 'inline', expected --css or --css=data"},
        {{"--jpeg-quality"}, "option --jpeg-quality needs a value"},
        // Text that is no number is malformed; a number beyond its type or range is out of range.
        {{"--params", "1e39,0.5"}, "parameters '1e39,0.5' out of range, both must be greater than zero"},
        {{"--params", "0.5,1e39"}, "parameters '0.5,1e39' out of range"},
        {{"--params", "0.5,1e-50"}, "parameters '0.5,1e-50' out of range"},
        {{"--params", "-1,0.5"}, "parameters '-1,0.5' out of range"},
        {{"--params", "0.5,abc"}, "malformed parameters '0.5,abc', expected WAVEGAIN,RINGFREQ"},
        {{"--params", "inf,0.5"}, "malformed parameters 'inf,0.5'"},
        {{"--params", "0.5,nan"}, "malformed parameters '0.5,nan'"},
        {{"--params", "0.5"}, "malformed parameters '0.5'"},
        {{"--params", "0.5,0.25,1"}, "malformed parameters '0.5,0.25,1'"},
        {{"--params", "0.5;0.25"}, "malformed parameters"},
        {{"--params", "1e39,abc"}, "malformed parameters"},
        {{"--seed", "4294967296"}, "seed '4294967296' out of range, expected 0..4294967295"},
        {{"--seed", "-1"}, "malformed seed '-1'"},
        {{"--seed", "1.5"}, "malformed seed '1.5'"},
        {{"--size", "99999999999x100"}, "size 99999999999x100 out of range, each side must be 5..10000"},
        {{"--size", "100x4"}, "size 100x4 out of range"},
        {{"--size", "100x"}, "malformed size '100x', expected WxH"},
        {{"--size", "99999999999xA"}, "malformed size"},
        {{"--contrast", "99999999999"}, "contrast '99999999999' out of range, expected 10..50"},
        {{"--contrast", "9"}, "contrast '9' out of range, expected 10..50"},
        {{"--contrast", "abc"}, "malformed contrast 'abc', expected 10..50"},
        {{"--count", "1e3", "-o", "{seed}"}, "malformed count '1e3', expected 1..100000"},
        {{"--jpeg-quality", "0"}, "JPEG quality '0' out of range, expected 1..100"},
        {{"--jpeg-quality", "101"}, "JPEG quality '101' out of range, expected 1..100"},
        {{"--jpeg-quality", "high"}, "malformed JPEG quality 'high', expected 1..100"},
        {{"--color", "#3366C"}, "malformed colour '#3366C', expected RRGGBB or #RRGGBB"},
        {{"--color", "##3366C"}, "malformed colour '##3366C'"},
        {{"--color", "3366CC#"}, "malformed colour"},
        {{"--color", "#-366CC"}, "malformed colour"},
        {{"--color", "0x36CC"}, "malformed colour"},
        {{"--json", "--text-color", "#GG0000"}, "malformed colour '#GG0000'"},
        {{"--dark", "--pair"}, "--dark and --pair exclude each other"},
        {{"--pair", "--dark"}, "--dark and --pair exclude each other"},
        {{"--pair", "-o", "-"}, "--pair writes two files, standard output takes one"},
        {{"--dark=yes"}, "option --dark takes no value"},
        {{"--json", "--dark-text-color", "FFFFFF"}, "--dark-text-color goes with --json --pair"},
        {{"--pair", "--dark-text-color", "FFFFFF"}, "--dark-text-color goes with --json --pair"},
        {{"--dark", "--json", "--dark-text-color", "FFFFFF"}, "--dark-text-color goes with --json --pair"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        try {
            Parsed(c.arguments);
            ADD_FAILURE() << "taken";
        } catch (const UsageError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
    }
}
