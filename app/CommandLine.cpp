#include "CommandLine.h"

#include <algorithm>
#include <string_view>

// Marks a sentence for the translation tools without Qt, as Qt's own macro does.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace velmora {

namespace {

// The options Qt reads on Linux (one dash or two), with the name of their value.
struct QtOption {
    std::string_view Name;
    std::string_view Value;  // empty: the option takes none
    const char* Meaning;
    bool ValueAfterEquals = false;  // also as -name=value
};

constexpr QtOption QtOptions[] = {
    {"platform", "NAME[:OPTIONS]", QT_TRANSLATE_NOOP("CommandLine", "the window system: xcb (X11), wayland, offscreen")},
    {"platformpluginpath", "PATH", QT_TRANSLATE_NOOP("CommandLine", "where Qt looks for window-system plugins")},
    {"platformtheme", "NAME", QT_TRANSLATE_NOOP("CommandLine", "the desktop theme Qt follows")},
    {"plugin", "NAME", QT_TRANSLATE_NOOP("CommandLine", "loads a Qt input plugin")},
    {"display", "DISPLAY", QT_TRANSLATE_NOOP("CommandLine", "the X display to use (X11)")},
    {"geometry", "GEOMETRY", QT_TRANSLATE_NOOP("CommandLine", "as -qwindowgeometry (X11)")},
    {"qwindowgeometry", "GEOMETRY", QT_TRANSLATE_NOOP("CommandLine", "the first window's size and place, as WxH+X+Y")},
    {"qwindowicon", "ICON", QT_TRANSLATE_NOOP("CommandLine", "the windows' icon")},
    {"qwindowtitle", "TITLE", QT_TRANSLATE_NOOP("CommandLine", "the first window's title")},
    {"style", "STYLE", QT_TRANSLATE_NOOP("CommandLine", "the widget style, such as Fusion"), true},
    {"stylesheet", "FILE", QT_TRANSLATE_NOOP("CommandLine", "a Qt style sheet for every window"), true},
    {"reverse", "", QT_TRANSLATE_NOOP("CommandLine", "lays the windows out from right to left")},
    {"session", "ID", QT_TRANSLATE_NOOP("CommandLine", "the session a session manager restores")},
    {"widgetcount", "", QT_TRANSLATE_NOOP("CommandLine", "at the end, reports widgets left undestroyed")},
};

// What follows it on the line goes to the browser engine of the test pages.
constexpr std::string_view BrowserArguments = "--webEngineArgs";

const QtOption* FindQtOption(std::string_view name)
{
    for (const QtOption& option : QtOptions)
        if (option.Name == name)
            return &option;
    return nullptr;
}

CommandLine Refusal(std::string problem)
{
    return {CommandLine::Request::Refuse, std::move(problem), {}};
}

}  // namespace

const char* const WindowUsage =
    "usage: velmora [--help] [--version] [QT-OPTION...] [FILE...] [--webEngineArgs CHROMIUM-SWITCH...]";

CommandLine ReadCommandLine(int argc, const char* const argv[])
{
    bool help = false;
    bool version = false;
    bool onlyFiles = false;  // after "--"
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == BrowserArguments)
            break;
        if (onlyFiles || argument.empty() || argument[0] != '-' || argument == "-") {
            files.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyFiles = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            help = true;
            continue;
        }
        if (argument == "--version") {
            version = true;
            continue;
        }
        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const QtOption* option = FindQtOption(name.substr(0, equals));
        if (!option)
            return Refusal("unknown option '" + std::string(argument) + "'");
        if (equals != std::string_view::npos) {
            if (!option->ValueAfterEquals)
                return Refusal("option -" + std::string(option->Name) + " takes its value as the next argument");
        } else if (!option->Value.empty() && ++i >= argc) {
            return Refusal("option " + std::string(argument) + " needs a value");
        }
    }
    if (help)
        return {CommandLine::Request::Help, {}, {}};
    if (version)
        return {CommandLine::Request::Version, {}, {}};
    return {CommandLine::Request::Run, {}, std::move(files)};
}

std::string WindowHelp(const HelpTranslation& translate)
{
    const auto say = [&](const char* sentence) { return translate ? translate(sentence) : std::string(sentence); };
    // A meaning of several lines goes on from the column where it began.
    const auto meaning = [](std::string text, std::size_t column) {
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            text.insert(at + 1, column, ' ');
        return text + "\n";
    };
    std::string help = std::string(WindowUsage) + "\n\n" +
                       say(QT_TRANSLATE_NOOP("CommandLine", "Makes seamless background textures for web pages, in a window.")) +
                       "\n\n  -h, --help       " + say(QT_TRANSLATE_NOOP("CommandLine", "shows this help and ends")) +
                       "\n      --version    " + say(QT_TRANSLATE_NOOP("CommandLine", "shows the version and ends")) +
                       "\n  FILE             " +
                       meaning(say(QT_TRANSLATE_NOOP("CommandLine", "an HTML page to show on the third page, or a PNG\n"
                                                                    "written by Velmora to make its texture again;\n"
                                                                    "a running Velmora of yours opens it instead")),
                               19) +
                       "\n" + say(QT_TRANSLATE_NOOP("CommandLine", "Qt's options, with one dash or two:")) + "\n";
    for (const QtOption& option : QtOptions) {
        std::string form = "  -";
        form += option.Name;
        if (!option.Value.empty())
            form.append(" ").append(option.Value);
        form.resize(std::max<std::size_t>(form.size() + 1, 36), ' ');
        help += form + meaning(say(option.Meaning), 36);
    }
    help += "\n  --webEngineArgs SWITCH...         " +
            meaning(say(QT_TRANSLATE_NOOP("CommandLine", "passes the rest of the line to the browser\n"
                                                         "engine of the test pages (Chromium switches)")),
                    36);
    return help;
}

}  // namespace velmora
