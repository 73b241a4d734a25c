// The texture as a command line, shared by velmora-render and the desktop
// program: the renderer's options and their parser, the command that makes a
// texture again, the words of a pasted line and the texture it describes.
// Nothing here touches the process as a whole.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "export/SaveTexture.h"
#include "texture/Random.h"
#include "texture/TintPalette.h"

namespace velmora {

// A command line that cannot be run; the message names the problem.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --css: the rule naming the file, or the rule carrying it as a data: URI.
enum class CssForm { None, Rule, Data };

inline constexpr int MaxCount = 100000;
inline constexpr int MinJpegQuality = 1;
inline constexpr int MaxJpegQuality = 100;

struct RenderOptions {
    std::string Output;                             // "-": standard output
    int Width = 100;
    int Height = 100;
    std::optional<std::uint32_t> Seed;              // unset: the current time
    std::optional<TextureParameters> Parameters;    // given directly instead of drawn
    TColor Color = clAqua;
    int Contrast = 20;
    bool Smooth = true;
    bool Dark = false;                              // the texture's dark twin instead of the texture
    bool Pair = false;                              // the texture and its dark twin, under DarkTwinName(Output)
    std::optional<TextureFormat> Format;            // unset: chosen by the output name's extension
    std::optional<int> WebpEffort = std::nullopt;   // unset: the program's own WebP encoder
    std::optional<int> JpegQuality = std::nullopt;  // unset: the writer's own, as the window's Save
    bool Json = false;                              // a JSON object instead of the parameter line
    std::optional<TColor> TextColor;                // its worst contrast on the texture, in the JSON
    std::optional<TColor> DarkTextColor;            // --pair: its worst contrast on the dark twin
    CssForm Css = CssForm::None;                    // the CSS rule instead of the parameter line
    std::optional<int> Count;                       // textures of consecutive seeds, "{seed}" in Output
    bool Help = false;
    bool Version = false;
};

extern const std::string RenderUsage;
// What --help prints after the usage line: the options one by one.
extern const std::string RenderHelp;
// What a usage error prints after its message, instead of the whole usage.
extern const std::string RenderHelpHint;

// The name --format takes for the format: "bmp24", "png", ...
const char* FormatName(TextureFormat format);

RenderOptions ParseRenderOptions(const std::vector<std::string>& arguments);

// A texture parameter as the renderer takes it: a decimal number, blanks
// around it allowed, whose float is finite and greater than zero; none
// otherwise. The same in every locale.
std::optional<float> TextureParameterOf(const std::string& text);

// The options of the dark twin that --pair writes beside the texture: --dark,
// its own name and the text colour for it.
RenderOptions DarkTwinOptions(const RenderOptions& options);

// The form to write: --format when given, else the output name's extension,
// where the renderer also knows ".png" and ".webp" (exactly, as the others).
TextureFormat OutputFormat(const RenderOptions& options);

}  // namespace velmora
