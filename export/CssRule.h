#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "SaveTexture.h"
#include "texture/TintPalette.h"

namespace velmora {

// The largest file worth putting into a style sheet as a data: URI.
inline constexpr std::size_t DataUriLimit = 32 * 1024;

// "image/png", "image/webp", "image/jpeg", "image/gif" or "image/bmp".
const char* MimeType(TextureFormat format);

std::string Base64(std::span<const std::uint8_t> bytes);

// The texture tiled over the background, the colour showing until it loads:
// background: #RRGGBB url("NAME") repeat;
// NAME is the file's own name, without its folder, as a page beside it
// refers to it; what a URL would read otherwise (blanks, "#", "?", quotes,
// bytes beyond ASCII) is written as %XX.
std::string CssRule(TColor fallback, const std::string& fileName);

// The same rule with the file's bytes in the style sheet itself, as a data: URI.
std::string CssDataRule(TColor fallback, TextureFormat format, std::span<const std::uint8_t> bytes);

}  // namespace velmora
