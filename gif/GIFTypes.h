#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace velmora {

enum TGIFVersion : std::uint8_t { gvUnknown, gv87a, gv89a };

enum TGIFSeverity : std::uint8_t { gsInfo, gsWarning, gsError };

// One colour-table entry, in file order.
struct TGIFColor {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    bool operator==(const TGIFColor&) const = default;
};

// The logical screen descriptor; written field by field, 16-bit values little-endian.
struct TScreenDescriptor {
    std::uint16_t LogicalWidth = 0;
    std::uint16_t LogicalHeight = 0;
    std::uint8_t ScreenFlags = 0;
    std::uint8_t BackgroundColorIndex = 0;
    std::uint8_t AspectRatio = 0;
};

// The image descriptor; written field by field, 16-bit values little-endian.
struct TImageDescriptor {
    std::uint8_t ImageSeparator = 0x2C;
    std::uint16_t ImageLeft = 0;
    std::uint16_t ImageTop = 0;
    std::uint16_t ImageWidth = 0;
    std::uint16_t ImageHeight = 0;
    std::uint8_t ImageFlags = 0;
};

// Receives the model's warnings. The sender is the object that raised the
// warning, handed out for identification only.
using TGIFWarning = std::function<void(const void* sender, TGIFSeverity severity, const std::string& message)>;

}  // namespace velmora
