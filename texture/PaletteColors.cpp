#include "PaletteColors.h"

namespace velmora {

ColorBytes PaletteColorBytes(const TintPalette& palette, ByteOrder order)
{
    ColorBytes colors{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const PaletteEntry& e = palette[i];
        const bool rgb = order == ByteOrder::Rgb;
        colors[3 * i] = rgb ? e.Red : e.Blue;
        colors[3 * i + 1] = e.Green;
        colors[3 * i + 2] = rgb ? e.Blue : e.Red;
    }
    return colors;
}

void IndicesToColors(const ColorBytes& colors, const std::uint8_t* __restrict indices, std::size_t count,
                     std::uint8_t* __restrict out)
{
    const std::uint8_t* __restrict table = colors.data();
    for (std::size_t x = 0; x < count; ++x) {
        const std::uint8_t* color = table + 3 * std::size_t{indices[x]};
        out[3 * x] = color[0];
        out[3 * x + 1] = color[1];
        out[3 * x + 2] = color[2];
    }
}

std::array<std::uint32_t, 256> PaletteArgb(const TintPalette& palette)
{
    std::array<std::uint32_t, 256> argb{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const PaletteEntry& e = palette[i];
        argb[i] = 0xFF000000u | std::uint32_t{e.Red} << 16 | std::uint32_t{e.Green} << 8 | e.Blue;
    }
    return argb;
}

}  // namespace velmora
