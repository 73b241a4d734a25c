#include "RenderOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace velmora {

const char* const RenderUsage =
    "usage: velmora-render -o FILE|- [--size WxH] [--seed N | --params WAVEGAIN,RINGFREQ] "
    "[--color RRGGBB] [--contrast 10..50] [--no-smooth] [--format bmp24|bmp8|jpeg|gif|png|webp] "
    "[--webp-effort 0..9] [--version]";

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
void ParseColor(const std::string& text, RenderOptions& options)
{
    const auto rgb = text.size() == 6 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos
                         ? std::optional<unsigned long>(std::strtoul(text.c_str(), nullptr, 16))
                         : std::nullopt;
    if (!rgb)
        throw UsageError("malformed colour '" + text + "', expected RRGGBB");
    options.Color = ((*rgb >> 16) & 0xFF) | (*rgb & 0xFF00) | ((*rgb & 0xFF) << 16);
}

void ParseFormat(const std::string& text, RenderOptions& options)
{
    static const std::pair<const char*, TextureFormat> formats[] = {
        {"bmp24", TextureFormat::Bmp24}, {"bmp8", TextureFormat::Bmp8}, {"jpeg", TextureFormat::Jpeg},
        {"gif", TextureFormat::Gif},     {"png", TextureFormat::Png},   {"webp", TextureFormat::Webp}};
    for (const auto& [formatName, format] : formats)
        if (text == formatName) {
            options.Format = format;
            return;
        }
    throw UsageError("unknown format '" + text + "'");
}

}  // namespace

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
        if (name == "--help" || name == "-h")
            options.Help = true;
        else if (name == "--version")
            options.Version = true;
        else if (name == "-o" || name == "--output") {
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
            ParseColor(takeValue(), options);
        else if (name == "--contrast") {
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
    if (options.Help || options.Version)
        return options;
    if (options.Seed && options.Parameters)
        throw UsageError("--seed and --params exclude each other");
    if (!haveOutput)
        throw UsageError("missing output file (-o FILE)");
    return options;
}

}  // namespace velmora
