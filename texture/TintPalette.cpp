#include "TintPalette.h"

namespace velmora {

TintPalette MakeTintPalette(TColor color)
{
    const std::uint32_t r = RedOf(color), g = GreenOf(color), b = BlueOf(color);
    TintPalette palette{};
    for (std::uint32_t i = 0; i < palette.size(); ++i)
        palette[i] = {static_cast<std::uint8_t>((r * i) >> 8), static_cast<std::uint8_t>((g * i) >> 8),
                      static_cast<std::uint8_t>((b * i) >> 8), 0};
    return palette;
}

}  // namespace velmora
