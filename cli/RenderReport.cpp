#include "RenderReport.h"

#include <cstdio>
#include <string_view>

#include "command/TextureCommand.h"
#include "export/CssRule.h"

namespace velmora {
namespace {

// One step through bytes meant as UTF-8: a character, or where there is
// none, the longest start of one that the bytes make (at least a byte),
// which one U+FFFD stands for. No overlong form, surrogate or code point
// beyond U+10FFFF is a character.
struct Utf8Step {
    std::size_t Length;
    bool Valid;
};

Utf8Step Utf8StepAt(std::string_view bytes)
{
    const unsigned char lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return {1, true};
    // The length by the lead byte, and the range the second byte must fall in.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    else
        return {1, false};
    std::size_t i = 1;
    for (; i < length && i < bytes.size(); ++i) {
        const unsigned char next = static_cast<unsigned char>(bytes[i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return {i, false};
    }
    return {i, i == length};
}

// A JSON string of the text; what in a file name is not UTF-8 becomes
// U+FFFD, so that the report is UTF-8 whatever the name.
std::string JsonString(std::string_view text)
{
    std::string json = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const Utf8Step step = Utf8StepAt(text.substr(i));
        if (!step.Valid) {
            json += "\\ufffd";
        } else if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            json += escape;
        } else {
            json.append(text.substr(i, step.Length));
        }
        i += step.Length;
    }
    return json + '"';
}

std::string Json(const std::vector<std::pair<const char*, std::string>>& fields)
{
    std::string json = "{";
    for (const auto& [name, value] : fields)
        json += (json.size() > 1 ? ", \"" : "\"") + std::string(name) + "\": " + value;
    return json + "}";
}

// A name inside a CSS comment, readable and unable to end it: "*", "%",
// control characters and bytes that are not UTF-8 are written as %XX.
std::string CommentName(std::string_view name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string comment;
    for (std::size_t i = 0; i < name.size();) {
        const Utf8Step step = Utf8StepAt(name.substr(i));
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (step.Valid && c != '*' && c != '%' && c >= 0x20 && c != 0x7F)
            comment.append(name.substr(i, step.Length));
        else
            for (const unsigned char byte : name.substr(i, step.Length))
                comment += {'%', hex[byte >> 4], hex[byte & 15]};
        i += step.Length;
    }
    return comment;
}

std::string CssFor(const RenderOptions& options, const WrittenFile& file)
{
    const TColor fallback = file.Colors->Average();
    if (options.Css == CssForm::Data)
        return CssDataRule(fallback, OutputFormat(options), file.Copy);
    return CssRule(fallback, file.Name);
}

// The texture's rule; of a pair, the dark twin's follows for pages in the
// dark scheme, nested as in the rule of the element it is pasted into.
std::string CssFor(const RenderOptions& options, const RenderedTexture& rendered)
{
    const std::string light = CssFor(options, rendered.File);
    if (!rendered.DarkTwin)
        return light;
    return light + " @media (prefers-color-scheme: dark) { " + CssFor(DarkTwinOptions(options), *rendered.DarkTwin) +
           " }";
}

using JsonFields = std::vector<std::pair<const char*, std::string>>;

std::string Color(TColor c) { return JsonString(WebColor(c)); }

// The colours of a file, and the text colour's worst contrast on them when asked.
void AddColors(JsonFields& fields, const TextureColors& colors, const std::optional<TColor>& text)
{
    fields.insert(fields.end(), {{"average_color", Color(colors.Average())},
                                 {"darkest_color", Color(colors.Darkest())},
                                 {"lightest_color", Color(colors.Lightest())}});
    if (!text)
        return;
    const double ratio = colors.WorstContrast(*text);
    fields.insert(fields.end(), {{"contrast_ratio", RatioText(ratio, 2)},
                                 {"wcag_aa", ratio >= AaContrast ? "true" : "false"},
                                 {"wcag_aaa", ratio >= AaaContrast ? "true" : "false"}});
}

// The dark twin's file of a pair, as the texture's own is described.
std::string DarkFileJson(const RenderOptions& options, const RenderedTexture& rendered)
{
    const RenderOptions dark = DarkTwinOptions(options);
    const WrittenFile& file = *rendered.DarkTwin;
    JsonFields fields{{"command", JsonString(ReproducingCommand(dark, rendered.Parameters))},
                      {"file", JsonString(file.Name)},
                      {"bytes", std::to_string(file.Bytes)}};
    AddColors(fields, *file.Colors, dark.TextColor);
    return Json(fields);
}

}  // namespace

std::string RenderReport(const RenderOptions& options, const RenderedTexture& rendered)
{
    const TextureParameters& p = rendered.Parameters;
    const WrittenFile& file = rendered.File;
    // A line of a batch names its seed and its file, which may hold blanks: last.
    const std::string seed = options.Count ? std::to_string(*options.Seed) : std::string();
    if (!options.Json && options.Css != CssForm::None)
        return options.Count ? "/* seed=" + seed + " file=" + CommentName(file.Name) + " */ " + CssFor(options, rendered)
                             : CssFor(options, rendered);
    if (!options.Json) {
        const std::string line = "wave-gain=" + ParameterText(p.WaveGain) + " ring-freq=" + ParameterText(p.RingFreq);
        return options.Count ? "seed=" + seed + " " + line + " file=" + file.Name : line;
    }
    JsonFields fields;
    if (options.Count)
        fields.emplace_back("seed", seed);
    fields.insert(fields.end(), {
        {"command", JsonString(ReproducingCommand(options, p))},
        {"wave_gain", ParameterText(p.WaveGain)},
        {"ring_freq", ParameterText(p.RingFreq)},
        {"width", std::to_string(options.Width)},
        {"height", std::to_string(options.Height)},
        {"contrast", std::to_string(options.Contrast)},
        {"color", Color(options.Color)},
        {"smooth", options.Smooth ? "true" : "false"}});
    if (options.Dark)
        fields.emplace_back("dark", "true");
    fields.insert(fields.end(), {
        {"file", JsonString(file.Name)},
        {"format", JsonString(FormatName(OutputFormat(options)))},
        {"bytes", std::to_string(file.Bytes)}});
    AddColors(fields, *file.Colors, options.TextColor);
    if (rendered.DarkTwin)
        fields.emplace_back("dark_file", DarkFileJson(options, rendered));
    if (options.Css != CssForm::None)
        fields.emplace_back("css", JsonString(CssFor(options, rendered)));
    return Json(fields);
}

}  // namespace velmora
