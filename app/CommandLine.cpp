#include "CommandLine.h"

#include <algorithm>
#include <string_view>

namespace velmora {

namespace {

// The options Qt reads on Linux (one dash or two), with the name of their value.
struct QtOption {
    std::string_view Name;
    std::string_view Value;  // empty: the option takes none
    std::string_view Meaning;
    bool ValueAfterEquals = false;  // also as -name=value
};

constexpr QtOption QtOptions[] = {
    {"platform", "NAME[:OPTIONS]", "the window system: xcb (X11), wayland, offscreen"},
    {"platformpluginpath", "PATH", "where Qt looks for window-system plugins"},
    {"platformtheme", "NAME", "the desktop theme Qt follows"},
    {"plugin", "NAME", "loads a Qt input plugin"},
    {"display", "DISPLAY", "the X display to use (X11)"},
    {"geometry", "GEOMETRY", "as -qwindowgeometry (X11)"},
    {"qwindowgeometry", "GEOMETRY", "the first window's size and place, as WxH+X+Y"},
    {"qwindowicon", "ICON", "the windows' icon"},
    {"qwindowtitle", "TITLE", "the first window's title"},
    {"style", "STYLE", "the widget style, such as Fusion", true},
    {"stylesheet", "FILE", "a Qt style sheet for every window", true},
    {"reverse", "", "lays the windows out from right to left"},
    {"session", "ID", "the session a session manager restores"},
    {"widgetcount", "", "at the end, reports widgets left undestroyed"},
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
    return {CommandLine::Request::Refuse, std::move(problem)};
}

}  // namespace

const char* const WindowUsage = "usage: velmora [--help] [--version] [QT-OPTION...] [--webEngineArgs CHROMIUM-SWITCH...]";

CommandLine ReadCommandLine(int argc, const char* const argv[])
{
    bool help = false;
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == BrowserArguments)
            break;
        if (argument == "--help" || argument == "-h") {
            help = true;
            continue;
        }
        if (argument == "--version") {
            version = true;
            continue;
        }
        if (argument.size() < 2 || argument[0] != '-')
            return Refusal("unexpected argument '" + std::string(argument) + "'");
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
        return {CommandLine::Request::Help, {}};
    if (version)
        return {CommandLine::Request::Version, {}};
    return {};
}

std::string WindowHelp()
{
    std::string help = std::string(WindowUsage) +
                       "\n\nMakes seamless background textures for web pages, in a window."
                       "\n\n  -h, --help       shows this help and ends"
                       "\n      --version    shows the version and ends"
                       "\n\nQt's options, with one dash or two:\n";
    for (const QtOption& option : QtOptions) {
        std::string form = "  -";
        form += option.Name;
        if (!option.Value.empty())
            form.append(" ").append(option.Value);
        form.resize(std::max<std::size_t>(form.size() + 1, 36), ' ');
        help += form + std::string(option.Meaning) + "\n";
    }
    help += "\n  --webEngineArgs SWITCH...         passes the rest of the line to the browser\n"
            "                                    engine of the test pages (Chromium switches)\n";
    return help;
}

}  // namespace velmora
