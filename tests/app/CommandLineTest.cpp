// The window's command line: what it answers by itself, what it leaves to Qt
// and what it refuses.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

using namespace velmora;
using Request = CommandLine::Request;

namespace {

CommandLine Read(std::vector<std::string> words)
{
    words.insert(words.begin(), "velmora");
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    return ReadCommandLine(static_cast<int>(argv.size()), argv.data());
}

struct Case {
    std::vector<std::string> Words;
    Request Expected;
    std::string Problem;
};

class CommandLineCases : public testing::TestWithParam<Case> {};

TEST_P(CommandLineCases, AnswersAsExpected)
{
    const CommandLine line = Read(GetParam().Words);
    EXPECT_EQ(line.What, GetParam().Expected);
    EXPECT_EQ(line.Problem, GetParam().Problem);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineCases,
    testing::Values(
        Case{{}, Request::Run, ""},
        Case{{"--help"}, Request::Help, ""},
        Case{{"-h"}, Request::Help, ""},
        Case{{"--version"}, Request::Version, ""},
        Case{{"--version", "--help"}, Request::Help, ""},
        // Qt's options, with their values, one dash or two, go on to Qt.
        Case{{"-platform", "wayland"}, Request::Run, ""},
        Case{{"--platform", "offscreen", "-reverse", "-style", "Fusion"}, Request::Run, ""},
        Case{{"-style=Fusion", "--stylesheet=look.qss", "-widgetcount"}, Request::Run, ""},
        Case{{"-display", ":3", "-geometry", "600x450+10+10", "-session", "s1"}, Request::Run, ""},
        Case{{"-qwindowtitle", "--help"}, Request::Run, ""},  // a value, not an option
        Case{{"--webEngineArgs", "--disable-gpu", "--no-such"}, Request::Run, ""},
        // Everything else is refused, even beside --help.
        Case{{"--frobnicate"}, Request::Refuse, "unknown option '--frobnicate'"},
        Case{{"--help", "-x"}, Request::Refuse, "unknown option '-x'"},
        Case{{"-"}, Request::Refuse, "unexpected argument '-'"},
        Case{{"picture.png"}, Request::Refuse, "unexpected argument 'picture.png'"},
        Case{{"-platform"}, Request::Refuse, "option -platform needs a value"},
        Case{{"--platform=xcb"}, Request::Refuse, "option -platform takes its value as the next argument"},
        Case{{"-platformx", "xcb"}, Request::Refuse, "unknown option '-platformx'"}));

TEST(CommandLineHelp, NamesEveryOptionItAccepts)
{
    const std::string help = WindowHelp();
    EXPECT_EQ(help.rfind(WindowUsage, 0), 0u);
    for (const char* option : {"--help", "--version", "-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                               "-display", "-geometry", "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-style",
                               "-stylesheet", "-reverse", "-session", "-widgetcount", "--webEngineArgs"}) {
        SCOPED_TRACE(option);
        EXPECT_NE(help.find(std::string(option) + " "), std::string::npos);
    }
    // Every Qt option in it is taken, with its value where it needs one.
    std::size_t qtOptions = 0;
    for (std::size_t at = help.find("\n  -"); at != std::string::npos; at = help.find("\n  -", at + 1)) {
        const std::size_t end = help.find(' ', at + 3);
        const std::string option = help.substr(at + 3, end - at - 3);
        if (option.starts_with("--") || option == "-h,")
            continue;
        SCOPED_TRACE(option);
        const bool takesValue = help[end + 1] != ' ';
        EXPECT_EQ(Read(takesValue ? std::vector<std::string>{option, "value"} : std::vector<std::string>{option}).What,
                  Request::Run);
        ++qtOptions;
    }
    EXPECT_EQ(qtOptions, 14u);
}

}  // namespace
