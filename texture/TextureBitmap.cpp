#include "TextureBitmap.h"

#include <stdexcept>

namespace velmora {

void TextureBitmap::SetSize(int width, int height)
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("Invalid bitmap size");
    if (width == width_ && height == height_)
        return;
    // Release before allocating, so a large resize never holds both buffers;
    // a fresh buffer is zero, padding included.
    pixels_ = {};
    pixels_ = LargeBuffer<std::uint8_t>(StrideFor(width) * static_cast<std::size_t>(height));
    width_ = width;
    height_ = height;
}

}  // namespace velmora
