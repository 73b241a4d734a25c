#include "RenderOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>

#include "export/FileNames.h"
#include "texture/Limits.h"

namespace velmora {
namespace {

std::string Range(int least, int greatest)
{
    return std::to_string(least) + ".." + std::to_string(greatest);
}

}  // namespace

const std::string RenderUsage =
    "usage: velmora-render -o FILE|- [--size WxH] [--seed N | --params WAVEGAIN,RINGFREQ] "
    "[--color RRGGBB] [--contrast " + Range(MinContrast, MaxContrast) + "] [--no-smooth] [--dark | --pair] "
    "[--format bmp24|bmp8|jpeg|gif|png|webp] [--webp-effort " + Range(0, MaxWebpEffort) + "] "
    "[--jpeg-quality " + Range(MinJpegQuality, MaxJpegQuality) + "] "
    "[--json [--text-color RRGGBB] [--dark-text-color RRGGBB]] [--css[=data]] [--count N] [--version]";

const std::string RenderHelp =
    "  -o, --output FILE|-   the file to write; - is standard output\n"
    "  --size WxH            " + Range(MinSide, MaxSide) + " a side (100x100)\n"
    "  --seed N              draw the parameters as Generate does (default: the time)\n"
    "  --params WAVEGAIN,RINGFREQ  the two parameters themselves, numbers greater than zero\n"
    "  --color RRGGBB        the tint (00FFFF); also #RRGGBB, quoted in a shell: '#3366CC'\n"
    "  --contrast " + Range(MinContrast, MaxContrast) + "     (20)\n"
    "  --no-smooth           no smoothing pass\n"
    "  --dark                the dark twin: the same pattern at the dark end of the palette, for a\n"
    "                        page's dark colour scheme\n"
    "  --pair                write the texture and its dark twin, named with -dark before the\n"
    "                        extension: bg.png and bg-dark.png, both or neither\n"
    "  --format FORMAT       bmp24, bmp8, jpeg, gif, png or webp (default: by the name's extension)\n"
    "  --webp-effort " + Range(0, MaxWebpEffort) + "    a WebP by libwebp's preset, 0 fastest to 9 smallest, not the program's own encoder\n"
    "  --jpeg-quality " + Range(MinJpegQuality, MaxJpegQuality) + " the JPEG's quality (100, as the window's Save)\n"
    "  --json                print a JSON object instead of the parameter line: the command, the\n"
    "                        parameters, the file, its format and size, and the texture's average,\n"
    "                        darkest and lightest colour; with --pair the dark twin's as dark_file\n"
    "  --text-color RRGGBB   with --json: add the text colour's worst contrast on the texture\n"
    "                        (contrast_ratio) and whether it reaches WCAG AA and AAA; #RRGGBB too\n"
    "  --dark-text-color RRGGBB  with --json --pair: the same for a text colour on the dark twin\n"
    "  --css                 print the CSS rule for the file instead of the parameter line:\n"
    "                        background: #RRGGBB url(\"NAME\") repeat;  (the texture's average colour)\n"
    "  --css=data            the same rule with the file inside it as a data: URI\n"
    "                        either with --pair: the texture's rule, then the dark twin's inside\n"
    "                        @media (prefers-color-scheme: dark) { ... }\n"
    "  --count N             render N (" + Range(1, MaxCount) + ") textures of the seeds S, S+1, ... in parallel, S from\n"
    "                        --seed or at random; {seed} in FILE stands for each seed (required for N > 1);\n"
    "                        each line names its seed and file\n"
    "  -h, --help            this text\n"
    "  --version             the program's name and version";

const std::string RenderHelpHint = "Try 'velmora-render --help'.";

namespace {

// What an argument's number came to: a number, text that is none, or a
// number beyond what its type holds.
enum class Reading { Number, Malformed, OutOfRange };

// The whole text as one number, with no sign, blank or prefix the type does not take.
template <typename Number>
Reading ReadNumber(std::string_view text, Number& value, int base = 10)
{
    const char* const end = text.data() + text.size();
    std::from_chars_result read;
    if constexpr (std::is_floating_point_v<Number>)
        read = std::from_chars(text.data(), end, value, std::chars_format::general);
    else
        read = std::from_chars(text.data(), end, value, base);
    if (text.empty() || read.ptr != end)
        return Reading::Malformed;
    return read.ec == std::errc::result_out_of_range ? Reading::OutOfRange
           : read.ec == std::errc()                   ? Reading::Number
                                                      : Reading::Malformed;
}

// A texture parameter: blanks around it and a plus sign are allowed, as a
// value pasted from elsewhere may have them. Infinity and NaN are no
// numbers; zero, negatives and what rounds to zero or infinity as a float
// are out of range.
Reading ReadTextureParameter(std::string_view text, float& value)
{
    constexpr std::string_view Blanks = " \t";
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(Blanks)));
    text.remove_suffix(text.size() - (text.find_last_not_of(Blanks) + 1));
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    const Reading reading = ReadNumber(text, value);
    if (reading != Reading::Number)
        return reading;
    if (!std::isfinite(value))
        return Reading::Malformed;
    return value > 0 ? Reading::Number : Reading::OutOfRange;
}

// A whole number within its range, or the error that names the option's value.
int ParseWithin(const std::string& text, int least, int greatest, const std::string& what)
{
    int number = 0;
    const Reading reading = ReadNumber(text, number);
    if (reading == Reading::Malformed)
        throw UsageError("malformed " + what + " '" + text + "', expected " + Range(least, greatest));
    if (reading == Reading::OutOfRange || number < least || number > greatest)
        throw UsageError(what + " '" + text + "' out of range, expected " + Range(least, greatest));
    return number;
}

void ParseSize(const std::string& text, RenderOptions& options)
{
    const auto x = text.find('x');
    int w = 0, h = 0;
    const Reading readings[] = {
        x == std::string::npos ? Reading::Malformed : ReadNumber(std::string_view(text).substr(0, x), w),
        x == std::string::npos ? Reading::Malformed : ReadNumber(std::string_view(text).substr(x + 1), h)};
    for (const Reading reading : readings)
        if (reading == Reading::Malformed)
            throw UsageError("malformed size '" + text + "', expected WxH");
    if (readings[0] != Reading::Number || readings[1] != Reading::Number || w < MinSide || w > MaxSide ||
        h < MinSide || h > MaxSide)
        throw UsageError("size " + text + " out of range, each side must be " + Range(MinSide, MaxSide));
    options.Width = w;
    options.Height = h;
}

void ParseSeed(const std::string& text, RenderOptions& options)
{
    std::uint32_t seed = 0;
    const Reading reading = ReadNumber(text, seed);
    if (reading == Reading::Malformed)
        throw UsageError("malformed seed '" + text + "'");
    if (reading == Reading::OutOfRange)
        throw UsageError("seed '" + text + "' out of range, expected 0..4294967295");
    options.Seed = seed;
}

void ParseParams(const std::string& text, RenderOptions& options)
{
    const auto comma = text.find(',');
    float a = 0, b = 0;
    const Reading readings[] = {
        comma == std::string::npos ? Reading::Malformed : ReadTextureParameter(std::string_view(text).substr(0, comma), a),
        comma == std::string::npos ? Reading::Malformed : ReadTextureParameter(std::string_view(text).substr(comma + 1), b)};
    for (const Reading reading : readings)
        if (reading == Reading::Malformed)
            throw UsageError("malformed parameters '" + text + "', expected WAVEGAIN,RINGFREQ");
    for (const Reading reading : readings)
        if (reading == Reading::OutOfRange)
            throw UsageError("parameters '" + text +
                             "' out of range, both must be greater than zero and at most 3.40282347e+38");
    options.Parameters = TextureParameters{a, b};
}

// Web order, red first, with or without the "#" that CSS and the reports
// write; the colour value keeps red in its lowest byte.
TColor ParseColor(const std::string& text)
{
    const std::string_view digits = std::string_view(text).substr(text.rfind('#', 0) == 0 ? 1 : 0);
    std::uint32_t rgb = 0;
    if (digits.size() != 6 || ReadNumber(digits, rgb, 16) != Reading::Number)
        throw UsageError("malformed colour '" + text + "', expected RRGGBB or #RRGGBB");
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

const std::pair<const char*, TextureFormat> Formats[] = {
    {"bmp24", TextureFormat::Bmp24}, {"bmp8", TextureFormat::Bmp8}, {"jpeg", TextureFormat::Jpeg},
    {"gif", TextureFormat::Gif},     {"png", TextureFormat::Png},   {"webp", TextureFormat::Webp}};

void ParseFormat(const std::string& text, RenderOptions& options)
{
    for (const auto& [formatName, format] : Formats)
        if (text == formatName) {
            options.Format = format;
            return;
        }
    throw UsageError("unknown format '" + text + "'");
}

void ParseCss(const std::optional<std::string>& value, RenderOptions& options)
{
    if (value && *value != "data")
        throw UsageError("unknown CSS form '" + *value + "', expected --css or --css=data");
    options.Css = value ? CssForm::Data : CssForm::Rule;
}

// What an option takes: a switch nothing; an option with a value always one,
// after "=" or as the next argument; an optional value comes only after "=",
// so that the next argument is left alone.
enum class Takes { Nothing, Value, OptionalValue };

struct OptionHandler {
    std::string_view Name, Alias;
    Takes Kind;
    void (*Take)(const std::optional<std::string>& value, RenderOptions& options);
};

const OptionHandler Handlers[] = {
    {"--help", "-h", Takes::Nothing, [](const auto&, RenderOptions& o) { o.Help = true; }},
    {"--version", "", Takes::Nothing, [](const auto&, RenderOptions& o) { o.Version = true; }},
    {"--output", "-o", Takes::Value, [](const auto& v, RenderOptions& o) { o.Output = *v; }},
    {"--size", "", Takes::Value, [](const auto& v, RenderOptions& o) { ParseSize(*v, o); }},
    {"--seed", "", Takes::Value, [](const auto& v, RenderOptions& o) { ParseSeed(*v, o); }},
    {"--params", "", Takes::Value, [](const auto& v, RenderOptions& o) { ParseParams(*v, o); }},
    {"--color", "", Takes::Value, [](const auto& v, RenderOptions& o) { o.Color = ParseColor(*v); }},
    {"--text-color", "", Takes::Value, [](const auto& v, RenderOptions& o) { o.TextColor = ParseColor(*v); }},
    {"--dark-text-color", "", Takes::Value,
     [](const auto& v, RenderOptions& o) { o.DarkTextColor = ParseColor(*v); }},
    {"--json", "", Takes::Nothing, [](const auto&, RenderOptions& o) { o.Json = true; }},
    {"--css", "", Takes::OptionalValue, ParseCss},
    {"--count", "", Takes::Value, [](const auto& v, RenderOptions& o) { o.Count = ParseWithin(*v, 1, MaxCount, "count"); }},
    {"--contrast", "", Takes::Value,
     [](const auto& v, RenderOptions& o) { o.Contrast = ParseWithin(*v, MinContrast, MaxContrast, "contrast"); }},
    {"--webp-effort", "", Takes::Value,
     [](const auto& v, RenderOptions& o) { o.WebpEffort = ParseWithin(*v, 0, MaxWebpEffort, "WebP effort"); }},
    {"--jpeg-quality", "", Takes::Value,
     [](const auto& v, RenderOptions& o) {
         o.JpegQuality = ParseWithin(*v, MinJpegQuality, MaxJpegQuality, "JPEG quality");
     }},
    {"--no-smooth", "", Takes::Nothing, [](const auto&, RenderOptions& o) { o.Smooth = false; }},
    {"--dark", "", Takes::Nothing, [](const auto&, RenderOptions& o) { o.Dark = true; }},
    {"--pair", "", Takes::Nothing, [](const auto&, RenderOptions& o) { o.Pair = true; }},
    {"--format", "", Takes::Value, [](const auto& v, RenderOptions& o) { ParseFormat(*v, o); }},
};

const OptionHandler* HandlerOf(std::string_view name)
{
    for (const OptionHandler& handler : Handlers)
        if (name == handler.Name || (!handler.Alias.empty() && name == handler.Alias))
            return &handler;
    return nullptr;
}

// The options go together only in some ways.
void CheckCombinations(const RenderOptions& options)
{
    if (options.Seed && options.Parameters)
        throw UsageError("--seed and --params exclude each other");
    if (options.Output.empty())
        throw UsageError("missing output file (-o FILE)");
    if (options.TextColor && !options.Json)
        throw UsageError("--text-color goes with --json");
    if (options.Css == CssForm::Rule && options.Output == "-")
        throw UsageError("--css names the file, which standard output has not; --css=data carries it");
    if (options.Dark && options.Pair)
        throw UsageError("--dark and --pair exclude each other: --pair writes the dark twin beside the texture");
    if (options.Pair && options.Output == "-")
        throw UsageError("--pair writes two files, standard output takes one");
    if (options.DarkTextColor && !(options.Json && options.Pair))
        throw UsageError("--dark-text-color goes with --json --pair; the one file of --dark takes --text-color");
    if (!options.Count)
        return;
    if (options.Parameters)
        throw UsageError("--count and --params exclude each other: --count draws from consecutive seeds");
    if (*options.Count > 1 && options.Output.find("{seed}") == std::string::npos)
        throw UsageError("--count " + std::to_string(*options.Count) + " needs {seed} in the output name");
    if (options.Seed && *options.Seed > std::numeric_limits<std::uint32_t>::max() - std::uint32_t(*options.Count - 1))
        throw UsageError("the seeds of --seed and --count go beyond 4294967295");
}

}  // namespace

const char* FormatName(TextureFormat format)
{
    for (const auto& [formatName, each] : Formats)
        if (each == format)
            return formatName;
    return "";
}

std::optional<float> TextureParameterOf(const std::string& text)
{
    float value = 0;
    return ReadTextureParameter(text, value) == Reading::Number ? std::optional(value) : std::nullopt;
}

TextureFormat OutputFormat(const RenderOptions& options)
{
    return options.Format ? *options.Format : FormatByExtension(options.Output);
}

RenderOptions DarkTwinOptions(const RenderOptions& options)
{
    RenderOptions dark = options;
    dark.Pair = false;
    dark.Dark = true;
    dark.Output = DarkTwinName(options.Output);
    dark.TextColor = options.DarkTextColor;
    dark.DarkTextColor.reset();
    return dark;
}

RenderOptions ParseRenderOptions(const std::vector<std::string>& arguments)
{
    RenderOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        const OptionHandler* handler = HandlerOf(name);
        if (!handler)
            throw UsageError("unknown option '" + arguments[i] + "'");
        if (handler->Kind == Takes::Nothing && value)
            throw UsageError("option " + name + " takes no value");
        if (handler->Kind == Takes::Value && !value) {
            if (i + 1 >= arguments.size())
                throw UsageError("option " + name + " needs a value");
            value = arguments[++i];
        }
        handler->Take(value, options);
        // Help and the version are printed as soon as they are met, whatever follows.
        if (options.Help || options.Version)
            return options;
    }
    CheckCombinations(options);
    return options;
}

}  // namespace velmora
