/*
 * Gives the GIF code one exception type, catchable as std::runtime_error, and the message texts it
 * shares.
 */
#pragma once
#include <stdexcept>
#include <string>

namespace velmora {

class GIFException : public std::runtime_error {
public:
    explicit GIFException(const std::string& message) : std::runtime_error(message) {}
};

// Some texts serve twice: sBadColorIndex goes out as a warning from SetBackgroundColorIndex, while
// sBadWidth and sBadHeight are either thrown or sent as warnings.
inline constexpr const char* sBadVersion = "Unsupported GIF version";
inline constexpr const char* sInvalidColor = "Color not in color table";
inline constexpr const char* sInvalidPixelCoord = "Invalid pixel coordinates";
inline constexpr const char* sEmptyImage = "Image is empty";
inline constexpr const char* sBadWidth = "Image width too small for contained frames";
inline constexpr const char* sBadHeight = "Image height too small for contained frames";
inline constexpr const char* sScreenSizeExceeded = "Image exceeds Logical Screen size";
inline constexpr const char* sBadColorIndex = "Invalid color index";

}  // namespace velmora
