#include "RenderOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace velmora {

const char* const RenderUsage =
    "usage: velmora-render -o FILE|- [--size WxH] [--seed N | --params WAVEGAIN,RINGFREQ] "
    "[--color RRGGBB] [--contrast 10..50] [--no-smooth] [--format bmp24|bmp8|jpeg|gif|png|webp] "
    "[--webp-effort 0..9] [--json [--text-color RRGGBB]] [--css[=data]] [--count N] [--version]";

const char* const RenderHelp =
    "  -o, --output FILE|-   the file to write; - is standard output\n"
    "  --size WxH            5..10000 a side (100x100)\n"
    "  --seed N              draw the parameters as Generate does (default: the time)\n"
    "  --params WAVEGAIN,RINGFREQ  the two parameters themselves\n"
    "  --color RRGGBB        the tint (00FFFF)\n"
    "  --contrast 10..50     (20)\n"
    "  --no-smooth           no smoothing pass\n"
    "  --format FORMAT       bmp24, bmp8, jpeg, gif, png or webp (default: by the name's extension)\n"
    "  --webp-effort 0..9    a WebP by libwebp's preset, 0 fastest to 9 smallest, not the program's own encoder\n"
    "  --json                print a JSON object instead of the parameter line: the command, the\n"
    "                        parameters, the file, its format and size, and the texture's average,\n"
    "                        darkest and lightest colour\n"
    "  --text-color RRGGBB   with --json: add the text colour's worst contrast on the texture\n"
    "                        (contrast_ratio) and whether it reaches WCAG AA and AAA\n"
    "  --css                 print the CSS rule for the file instead of the parameter line:\n"
    "                        background: #RRGGBB url(\"NAME\") repeat;  (the texture's average colour)\n"
    "  --css=data            the same rule with the file inside it as a data: URI\n"
    "  --count N             render N (1..100000) textures of the seeds S, S+1, ... in parallel, S from\n"
    "                        --seed or at random; {seed} in FILE stands for each seed (required for N > 1)\n"
    "  -h, --help            this text\n"
    "  --version             the program's name and version";

namespace {

template <typename Number>
std::optional<Number> ParseWhole(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void ParseSize(const std::string& text, RenderOptions& options)
{
    const auto x = text.find('x');
    const auto w = x == std::string::npos ? std::nullopt : ParseWhole<int>(std::string_view(text).substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : ParseWhole<int>(std::string_view(text).substr(x + 1));
    if (!w || !h)
        throw UsageError("malformed size '" + text + "', expected WxH");
    if (*w < 5 || *w > 10000 || *h < 5 || *h > 10000)
        throw UsageError("size " + text + " out of range, each side must be 5..10000");
    options.Width = *w;
    options.Height = *h;
}

void ParseParams(const std::string& text, RenderOptions& options)
{
    const auto comma = text.find(',');
    const auto a = comma == std::string::npos ? std::nullopt : ParseFloat(text.substr(0, comma));
    const auto b = comma == std::string::npos ? std::nullopt : ParseFloat(text.substr(comma + 1));
    if (!a || !b)
        throw UsageError("malformed parameters '" + text + "', expected WAVEGAIN,RINGFREQ");
    if (!TextureParameterOf(text.substr(0, comma)) || !TextureParameterOf(text.substr(comma + 1)))
        throw UsageError("parameters '" + text + "' out of range, both must be greater than zero");
    options.Parameters = TextureParameters{*a, *b};
}

// Web order, red first; the colour value keeps red in its lowest byte.
TColor ParseColor(const std::string& text)
{
    const auto rgb = text.size() == 6 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos
                         ? std::optional<unsigned long>(std::strtoul(text.c_str(), nullptr, 16))
                         : std::nullopt;
    if (!rgb)
        throw UsageError("malformed colour '" + text + "', expected RRGGBB");
    return ((*rgb >> 16) & 0xFF) | (*rgb & 0xFF00) | ((*rgb & 0xFF) << 16);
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

// The new options go together only in some ways.
void CheckCombinations(const RenderOptions& options)
{
    if (options.TextColor && !options.Json)
        throw UsageError("--text-color goes with --json");
    if (options.Css == CssForm::Rule && options.Output == "-")
        throw UsageError("--css names the file, which standard output has not; --css=data carries it");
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
    const auto value = ParseFloat(text);
    // Also refuses what rounds to zero as a float, such as 1e-50.
    return value && *value > 0 ? value : std::nullopt;
}

RenderOptions ParseRenderOptions(const std::vector<std::string>& arguments)
{
    RenderOptions options;
    bool haveOutput = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i], value;
        bool inlineValue = false;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        const auto takeValue = [&]() -> const std::string& {
            if (inlineValue)
                return value;
            if (i + 1 >= arguments.size())
                throw UsageError("option " + name + " needs a value");
            return value = arguments[++i];
        };
        // Help and the version are printed as soon as they are met, whatever follows.
        if (name == "--help" || name == "-h" || name == "--version") {
            options.Version = name == "--version";
            options.Help = !options.Version;
            return options;
        }
        if (name == "-o" || name == "--output") {
            options.Output = takeValue();
            haveOutput = !options.Output.empty();
        } else if (name == "--size")
            ParseSize(takeValue(), options);
        else if (name == "--seed") {
            const std::string& text = takeValue();
            const auto seed = ParseWhole<std::uint32_t>(text);
            if (!seed)
                throw UsageError("malformed seed '" + text + "'");
            options.Seed = *seed;
        } else if (name == "--params")
            ParseParams(takeValue(), options);
        else if (name == "--color")
            options.Color = ParseColor(takeValue());
        else if (name == "--text-color")
            options.TextColor = ParseColor(takeValue());
        else if (name == "--json")
            options.Json = true;
        else if (name == "--css") {
            // Its one value goes after "=": a lone --css leaves the next argument alone.
            if (inlineValue && value != "data")
                throw UsageError("unknown CSS form '" + value + "', expected --css or --css=data");
            options.Css = inlineValue ? CssForm::Data : CssForm::Rule;
        } else if (name == "--count") {
            const std::string& text = takeValue();
            const auto count = ParseWhole<int>(text);
            if (!count || *count < 1 || *count > MaxCount)
                throw UsageError("count '" + text + "' out of range, expected 1..100000");
            options.Count = *count;
        } else if (name == "--contrast") {
            const std::string& text = takeValue();
            const auto contrast = ParseWhole<int>(text);
            if (!contrast || *contrast < 10 || *contrast > 50)
                throw UsageError("contrast '" + text + "' out of range, expected 10..50");
            options.Contrast = *contrast;
        } else if (name == "--webp-effort") {
            const std::string& text = takeValue();
            const auto effort = ParseWhole<int>(text);
            if (!effort || *effort < 0 || *effort > MaxWebpEffort)
                throw UsageError("WebP effort '" + text + "' out of range, expected 0..9");
            options.WebpEffort = *effort;
        } else if (name == "--no-smooth")
            options.Smooth = false;
        else if (name == "--format")
            ParseFormat(takeValue(), options);
        else
            throw UsageError("unknown option '" + arguments[i] + "'");
    }
    if (options.Seed && options.Parameters)
        throw UsageError("--seed and --params exclude each other");
    if (!haveOutput)
        throw UsageError("missing output file (-o FILE)");
    CheckCombinations(options);
    return options;
}

}  // namespace velmora
