#include <cstring>
#include <memory>

#include "gif/GIFImage.h"

namespace velmora {

void TGIFImage::Assign(const TextureBitmap& bitmap)
{
    Clear();
    // Until Add succeeds the sub-image is ours alone, so a failure frees it.
    auto subImage = std::make_unique<TGIFSubImage>(*this);
    subImage->Assign(bitmap);
    Add(std::move(subImage));
}

void TGIFSubImage::Assign(const TextureBitmap& bitmap)
{
    Clear();
    if (bitmap.Empty())
        return;
    // The file holds 16-bit sizes: no logical screen can contain a larger bitmap.
    if (bitmap.Width() > 0xFFFF)
        throw GIFException(sBadWidth);
    if (bitmap.Height() > 0xFFFF)
        throw GIFException(sBadHeight);
    // Width first: with the height still 0 nothing is allocated until the final size is known.
    SetBounds(BoundsWidth, static_cast<std::uint16_t>(bitmap.Width()));
    SetBounds(BoundsHeight, static_cast<std::uint16_t>(bitmap.Height()));

    const TintPalette& palette = bitmap.Palette();
    colorMap_.ImportPalette(palette.data(), static_cast<int>(palette.size()));

    // The bitmap pads its rows to whole words; the model keeps them back to back.
    const std::size_t width = descriptor_.ImageWidth;
    for (int y = 0; y < descriptor_.ImageHeight; ++y)
        std::memcpy(pixelData_.data() + y * width, bitmap.ScanLine(y), width);
}

}  // namespace velmora
