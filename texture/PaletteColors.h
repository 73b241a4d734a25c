#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "TintPalette.h"

namespace velmora {

// The colours of palette entries as the file formats and the screen take them.

enum class ByteOrder { Rgb, Bgr };  // Bgr: as BMP stores a pixel
using ColorBytes = std::array<std::uint8_t, 3 * 256>;

// The 256 colours, three bytes each.
ColorBytes PaletteColorBytes(const TintPalette& palette, ByteOrder order);

// The colour of each index, three bytes each, looked up in `colors`.
void IndicesToColors(const ColorBytes& colors, const std::uint8_t* indices, std::size_t count, std::uint8_t* out);

// The 256 colours as opaque 0xAARRGGBB values: Qt's QRgb and WebP's ARGB pixels.
std::array<std::uint32_t, 256> PaletteArgb(const TintPalette& palette);

}  // namespace velmora
