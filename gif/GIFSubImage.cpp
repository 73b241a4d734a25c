/*
 * Keeps a frame's pixel buffer in step with its bounds, and the owner's screen large enough for
 * it. Bounds changes go through DoSetBounds, which replaces the buffer on a new size and then
 * grows the screen. GetPixel reads through GetScanline, which checks the row and has a missing
 * buffer allocated on demand.
 */
#include "gif/GIFSubImage.h"

#include "gif/GIFException.h"
#include "gif/GIFImage.h"

namespace velmora {

TGIFSubImage::TGIFSubImage(TGIFImage& owner) : TGIFItem(owner), colorMap_(*this) {}

void TGIFSubImage::Clear()
{
    extensions_.Clear();
    colorMap_.Clear();
    FreeImage();
    SetBounds(BoundsHeight, 0);
    SetBounds(BoundsWidth, 0);
}

std::uint16_t TGIFSubImage::GetBounds(int index) const
{
    switch (index) {
    case BoundsLeft:
        return descriptor_.ImageLeft;
    case BoundsTop:
        return descriptor_.ImageTop;
    case BoundsWidth:
        return descriptor_.ImageWidth;
    case BoundsHeight:
        return descriptor_.ImageHeight;
    default:
        return 0;
    }
}

void TGIFSubImage::SetBounds(int index, std::uint16_t value)
{
    if (index < BoundsLeft || index > BoundsHeight)
        return;
    std::uint16_t bounds[4] = {descriptor_.ImageLeft, descriptor_.ImageTop, descriptor_.ImageWidth,
                               descriptor_.ImageHeight};
    // The index constants start at 1: BoundsWidth, 3, replaces bounds[2].
    bounds[index - 1] = value;
    DoSetBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
}

void TGIFSubImage::DoSetBounds(std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height)
{
    // A frame reaching beyond 65535 fits no logical screen; refused before anything changes.
    if (left + width > 0xFFFF)
        throw GIFException(sBadWidth);
    if (top + height > 0xFFFF)
        throw GIFException(sBadHeight);
    // Compared before the descriptor is overwritten: a mere move keeps the pixels, a new width or
    // height discards them.
    const bool sizeChanged = width != descriptor_.ImageWidth || height != descriptor_.ImageHeight;
    descriptor_.ImageLeft = left;
    descriptor_.ImageTop = top;
    descriptor_.ImageWidth = width;
    descriptor_.ImageHeight = height;
    if (sizeChanged)
        NewImage();

    // The screen only grows here; a screen that was 0 wide or high is simply taken over.
    TGIFImage& owner = OwnerImage();
    bool warned = false;
    if (owner.GetWidth() < left + width) {
        // On a screen 80 wide, a frame at left 50 with width 40 warns and widens it to 90; a
        // screen width of 0 becomes 90 silently.
        if (owner.GetWidth() >= 1) {
            Warning(gsWarning, sBadWidth);
            warned = true;
        }
        owner.SetWidth(left + width);
    }
    if (owner.GetHeight() < top + height) {
        if (owner.GetHeight() >= 1) {
            Warning(gsWarning, sBadHeight);
            warned = true;
        }
        owner.SetHeight(top + height);
    }
    if (warned)
        Warning(gsWarning, sScreenSizeExceeded);
}

void TGIFSubImage::NewImage()
{
    // Dropped first so the old and new buffers are not held at the same time.
    FreeImage();
    // Both factors are 16-bit, so the size needs more than 31 bits at the extreme.
    const std::size_t size = std::size_t{descriptor_.ImageWidth} * descriptor_.ImageHeight;
    pixelData_ = LargeBuffer<std::uint8_t>(size);
}

void TGIFSubImage::FreeImage()
{
    pixelData_ = {};
}

void TGIFSubImage::NeedImage()
{
    if (pixelData_.empty())
        NewImage();
    // Still empty after the allocation means the width or height is 0.
    if (pixelData_.empty())
        throw GIFException(sEmptyImage);
}

bool TGIFSubImage::GetEmpty() const
{
    return pixelData_.empty() || descriptor_.ImageWidth == 0 || descriptor_.ImageHeight == 0;
}

std::uint8_t* TGIFSubImage::GetScanline(int y)
{
    if (y < 0 || y >= descriptor_.ImageHeight)
        throw GIFException(sInvalidPixelCoord);
    NeedImage();
    // The pointer holds until the buffer is replaced or freed, as by a size change, Clear or
    // NewImage.
    return pixelData_.data() + static_cast<std::size_t>(y) * descriptor_.ImageWidth;
}

std::uint8_t TGIFSubImage::GetPixel(int x, int y)
{
    if (x < 0 || x >= descriptor_.ImageWidth)
        throw GIFException(sInvalidPixelCoord);
    // GetScanline checks y and may allocate, which is why this method is not const.
    return GetScanline(y)[x];
}

void TGIFSubImage::SetInterlaced(bool on)
{
    // Only the flag changes; the rows stay stored top first.
    if (on)
        descriptor_.ImageFlags |= 0x40;
    else
        descriptor_.ImageFlags &= ~0x40;
}

}  // namespace velmora
