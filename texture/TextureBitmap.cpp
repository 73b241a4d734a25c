#include "TextureBitmap.h"

#include <stdexcept>

namespace velmora {

void TextureBitmap::SetSize(int width, int height)
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("Invalid bitmap size");
    if (width == width_ && height == height_)
        return;
    // Release before allocating, so a large resize never holds both buffers.
    pixels_.clear();
    pixels_.shrink_to_fit();
    pixels_.resize(StrideFor(width) * static_cast<std::size_t>(height));
    width_ = width;
    height_ = height;
}

}  // namespace velmora
