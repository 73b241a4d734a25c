#pragma once
#include <functional>
#include <string>
#include <vector>

namespace velmora {

// What the window's command line asks for. The program itself takes
// --help, --version and the files to open (HTML pages, PNGs it wrote), as a
// file manager's "Open with" hands them; everything else it accepts is one
// of Qt's own options, which the application object reads later.
struct CommandLine {
    enum class Request { Run, Help, Version, Refuse };
    Request What = Request::Run;
    std::string Problem;             // why the line was refused
    std::vector<std::string> Files;  // as given, in their order
};

// Read before anything of Qt exists, so that help and version need no display.
CommandLine ReadCommandLine(int argc, const char* const argv[]);

// The usage line, and the help with every option. The help's sentences go
// through `translate` (context "CommandLine"); the usage line and the
// options' names stay as they are typed.
extern const char* const WindowUsage;
using HelpTranslation = std::function<std::string(const char* sentence)>;
std::string WindowHelp(const HelpTranslation& translate = {});

}  // namespace velmora
