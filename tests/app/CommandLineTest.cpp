// The window's command line: what it answers by itself, what it leaves to Qt
// and what it refuses.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

using namespace velmora;
using Request = CommandLine::Request;

namespace {

// Puts a program name before the words, as a real argv has it, so a row of the table lists just
// what the user would type.
CommandLine Read(std::vector<std::string> words)
{
    words.insert(words.begin(), "velmora");
    std::vector<const char*> argv;
    // The pointers lead into the strings of `words`, so the vector must not change after this
    // loop, and they hold only until Read returns.
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    return ReadCommandLine(static_cast<int>(argv.size()), argv.data());
}

struct Case {
    std::vector<std::string> Words;
    Request Expected;
    std::string Problem;
    // A row that leaves this out expects no files; the test compares the list for refused lines
    // too.
    std::vector<std::string> Files = {};
};

const Case Cases[] = {
    {{}, Request::Run, ""},
    {{"--help"}, Request::Help, ""},
    {{"-h"}, Request::Help, ""},
    {{"--version"}, Request::Version, ""},
    {{"--version", "--help"}, Request::Help, ""},
    // Qt's options, with their values, one dash or two, go on to Qt.
    {{"-platform", "wayland"}, Request::Run, ""},
    {{"--platform", "offscreen", "-reverse", "-style", "Fusion"}, Request::Run, ""},
    {{"-style=Fusion", "--stylesheet=look.qss", "-widgetcount"}, Request::Run, ""},
    {{"-display", ":3", "-geometry", "600x450+10+10", "-session", "s1"}, Request::Run, ""},
    {{"-qwindowtitle", "--help"}, Request::Run, ""},  // a value, not an option
    {{"--webEngineArgs", "--disable-gpu", "--no-such"}, Request::Run, ""},
    // Files to open, among Qt's options or after "--", as "Open with" gives them.
    {{"page.html"}, Request::Run, "", {"page.html"}},
    {{"-style", "Fusion", "a.png", "/b/c d.htm"}, Request::Run, "", {"a.png", "/b/c d.htm"}},
    {{"--", "-odd.html", "--help"}, Request::Run, "", {"-odd.html", "--help"}},
    {{"-"}, Request::Run, "", {"-"}},
    {{"x.htm", "--webEngineArgs", "y.htm"}, Request::Run, "", {"x.htm"}},
    // Everything else is refused, even beside --help.
    {{"--frobnicate"}, Request::Refuse, "unknown option '--frobnicate'"},
    {{"--help", "-x"}, Request::Refuse, "unknown option '-x'"},
    {{"-platform"}, Request::Refuse, "option -platform needs a value"},
    {{"--platform=xcb"}, Request::Refuse, "option -platform takes its value as the next argument"},
    {{"-platformx", "xcb"}, Request::Refuse, "unknown option '-platformx'"},
};

TEST(CommandLine, AnswersEachLineAsExpected)
{
    for (const Case& line : Cases) {
        std::string words;
        for (const std::string& word : line.Words)
            words += " " + word;
        // Names the whole command line in a failure, since the expectations below let the loop go
        // on to the next row.
        SCOPED_TRACE("velmora" + words);
        const CommandLine read = Read(line.Words);
        EXPECT_EQ(read.What, line.Expected);
        EXPECT_EQ(read.Problem, line.Problem);
        EXPECT_EQ(read.Files, line.Files);
    }
}

TEST(CommandLineHelp, NamesEveryOptionItAccepts)
{
    const std::string help = WindowHelp();
    // Searching backwards from position 0 can match only there, so a result of 0 means the help
    // begins with the usage.
    EXPECT_EQ(help.rfind(WindowUsage, 0), 0u);
    for (const char* option : {"--help", "--version", "-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                               "-display", "-geometry", "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-style",
                               "-stylesheet", "-reverse", "-session", "-widgetcount", "--webEngineArgs"}) {
        SCOPED_TRACE(option);
        // The space after the name keeps a longer option from standing in for a shorter one:
        // "-stylesheet" does not count as "-style".
        EXPECT_NE(help.find(std::string(option) + " "), std::string::npos);
    }
    // Every Qt option in it is taken, with its value where it needs one.
    std::size_t qtOptions = 0;
    // An option's line starts with two spaces and a dash; `at` is the line break before it, so the
    // dash is at `at + 3`.
    for (std::size_t at = help.find("\n  -"); at != std::string::npos; at = help.find("\n  -", at + 1)) {
        const std::size_t end = help.find(' ', at + 3);
        const std::string option = help.substr(at + 3, end - at - 3);
        // Cut at the first space, a line beginning "-h, --help" gives "-h,", comma included.
        if (option.starts_with("--") || option == "-h,")
            continue;
        SCOPED_TRACE(option);
        // One space and then a word means the option takes a value; two spaces mean the
        // description follows directly.
        const bool takesValue = help[end + 1] != ' ';
        EXPECT_EQ(Read(takesValue ? std::vector<std::string>{option, "value"} : std::vector<std::string>{option}).What,
                  Request::Run);
        ++qtOptions;
    }
    // The 17 names listed above less --help, --version and --webEngineArgs. The count also fails
    // if a changed layout leaves the loop nothing to find.
    EXPECT_EQ(qtOptions, 14u);
}

}  // namespace
