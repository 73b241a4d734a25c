#include "TextureCommand.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "ShellWords.h"

namespace velmora {

std::string ParameterText(float parameter)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, parameter, std::chars_format::general, 9);
    return std::string(text, written.ptr);
}

std::string ReproducingCommand(const RenderOptions& options, const TextureParameters& parameters)
{
    char line[160];
    std::snprintf(line, sizeof line, "velmora-render --size %dx%d --params %s,%s --contrast %d --color %02X%02X%02X%s%s",
                  options.Width, options.Height, ParameterText(parameters.WaveGain).c_str(),
                  ParameterText(parameters.RingFreq).c_str(), options.Contrast, RedOf(options.Color),
                  GreenOf(options.Color), BlueOf(options.Color), options.Smooth ? "" : " --no-smooth",
                  options.Dark ? " --dark" : "");
    return line;
}

std::string TextureComment(const TTextureInputs& inputs)
{
    RenderOptions options;
    options.Dark = inputs.Dark;
    options.Width = inputs.Width;
    options.Height = inputs.Height;
    options.Contrast = inputs.Contrast;
    options.Smooth = inputs.Smooth;
    options.Color = inputs.Color;
    return ReproducingCommand(options, {inputs.WaveGain, inputs.RingFreq});
}

TTextureInputs InputsOfCommand(std::string_view line)
{
    const auto notACommand = [] { return std::runtime_error("The text is not a velmora-render command line"); };
    std::vector<std::string> words;
    try {
        words = ShellWords(line);
    } catch (const std::runtime_error&) {
        // Only a command's open quote is worth telling; other text has apostrophes.
        if (line.find("velmora-render") == std::string_view::npos)
            throw notACommand();
        throw;
    }
    if (words.empty() || std::filesystem::path(words.front()).filename() != "velmora-render")
        throw notACommand();
    // An output of our own comes first: the command's own, if any, replaces it.
    std::vector<std::string> arguments{"-o", "-"};
    arguments.insert(arguments.end(), words.begin() + 1, words.end());
    RenderOptions options;
    try {
        options = ParseRenderOptions(arguments);
    } catch (const UsageError& error) {
        throw std::runtime_error(std::string("The velmora-render command makes no texture: ") + error.what());
    }
    const auto namesNone = [](const char* why) {
        return std::runtime_error(std::string("The velmora-render command names no texture: ") + why);
    };
    if (options.Help || options.Version)
        throw namesNone("it asks for the renderer's help or version");
    TextureParameters parameters{};
    if (options.Parameters) {
        parameters = *options.Parameters;
    } else if (options.Seed) {
        RandomGenerator own;
        own.Seed(*options.Seed);
        parameters = DrawTextureParameters(own);
    } else {
        throw namesNone("it needs --params WAVEGAIN,RINGFREQ or --seed N");
    }
    return {parameters.WaveGain, parameters.RingFreq, options.Width, options.Height, options.Contrast,
            options.Smooth,          options.Color,          options.Dark};
}

}  // namespace velmora
