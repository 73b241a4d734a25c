#pragma once
#include <array>
#include <cstdint>

namespace velmora {

// A platform colour value laid out 0x00BBGGRR: red in the lowest byte.
using TColor = std::uint32_t;

inline constexpr TColor clAqua = 0x00FFFF00;
inline constexpr TColor clGreen = 0x0000FF00;
inline constexpr TColor clBlack = 0x00000000;

struct PaletteEntry {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    std::uint8_t Flags = 0;
    bool operator==(const PaletteEntry&) const = default;
};

using TintPalette = std::array<PaletteEntry, 256>;

inline std::uint8_t RedOf(TColor c) { return c & 0xFF; }
inline std::uint8_t GreenOf(TColor c) { return (c >> 8) & 0xFF; }
inline std::uint8_t BlueOf(TColor c) { return (c >> 16) & 0xFF; }

// The ramp runs from black at index 0 towards the tint at index 255. The shift
// divides by 256, so the tint itself is never reached.
TintPalette MakeTintPalette(TColor color);

}  // namespace velmora
