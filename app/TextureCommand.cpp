#include "TextureCommand.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "cli/RenderOptions.h"
#include "cli/RenderOutput.h"

namespace velmora {

std::vector<std::string> ShellWords(std::string_view line)
{
    // A pasted line may end in, or be broken by, line breaks: they part words too.
    constexpr std::string_view Blanks = " \t\r\n", EscapedInDoubleQuotes = "$`\"\\\n";
    const auto unclosed = [] { return std::runtime_error("The command line has a quote that is not closed"); };
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const bool escapes = c == '\\' && i + 1 < line.size();
        if (Blanks.find(c) != std::string_view::npos) {
            if (inWord)
                words.push_back(std::exchange(word, {}));
            inWord = false;
        } else if (escapes && line[i + 1] == '\n') {
            ++i;  // a backslash at the end of a line joins the next one on
        } else if (escapes) {
            word += line[++i];
            inWord = true;
        } else if (c == '\'') {
            const std::size_t end = line.find('\'', i + 1);
            if (end == std::string_view::npos)
                throw unclosed();
            word.append(line.substr(i + 1, end - i - 1));
            i = end;
            inWord = true;
        } else if (c == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                const bool escaped = line[i] == '\\' && i + 1 < line.size() &&
                                     EscapedInDoubleQuotes.find(line[i + 1]) != std::string_view::npos;
                if (!escaped)
                    word += line[i];
                else if (line[++i] != '\n')  // an escaped line end joins the lines
                    word += line[i];
            }
            if (i == line.size())
                throw unclosed();
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::string TextureComment(const TTextureInputs& inputs)
{
    RenderOptions options;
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
    return {parameters.WaveGain, parameters.RingFreq, options.Width, options.Height,
            options.Contrast,    options.Smooth,      options.Color};
}

}  // namespace velmora
