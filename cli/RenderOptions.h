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

struct RenderOptions {
    std::string Output;                             // "-": standard output
    int Width = 100;
    int Height = 100;
    std::optional<std::uint32_t> Seed;              // unset: the current time
    std::optional<TextureParameters> Parameters;    // given directly instead of drawn
    TColor Color = clAqua;
    int Contrast = 20;
    bool Smooth = true;
    std::optional<TextureFormat> Format;            // unset: chosen by the output name's extension
    std::optional<int> WebpEffort = std::nullopt;   // unset: the program's own WebP encoder
    bool Help = false;
    bool Version = false;
};

extern const char* const RenderUsage;

RenderOptions ParseRenderOptions(const std::vector<std::string>& arguments);

// A texture parameter as the renderer takes it: a number whose float is
// finite and greater than zero; none otherwise.
std::optional<float> TextureParameterOf(const std::string& text);

}  // namespace velmora
