/*
 * Holds the in-memory image together: the header and the sub-images raise their warnings through
 * it, and it relays them to the handler. Screen sizes are checked against the placed frames before
 * they are stored. Depth queries combine the global table with the local ones, and the header
 * reads them back when it computes its flags.
 */
#include "gif/GIFImage.h"

#include <algorithm>

namespace velmora {

void TGIFItem::Warning(TGIFSeverity severity, const std::string& message) const
{
    OwnerImage().Warning(this, severity, message);
}

TGIFImage::TGIFImage() : header_(*this)
{
    Clear();
}

TGIFImage::~TGIFImage()
{
    // Frees the sub-images while header_ still exists; member destruction alone would destroy
    // header_ first.
    Clear();
}

void TGIFImage::Clear()
{
    images_.Clear();
    header_.ColorMap().Clear();
    header_.LogicalScreen().LogicalHeight = 0;
    header_.LogicalScreen().LogicalWidth = 0;
    // Runs last because the flags are computed from the list and table emptied above.
    header_.Prepare();
}

int TGIFImage::Add(std::unique_ptr<TGIFSubImage> item)
{
    return images_.Add(std::move(item));
}

void TGIFImage::SetWidth(int width)
{
    // The screen's 16-bit width cannot grow beyond 65535 to hold a frame.
    if (width < 0 || width > 0xFFFF)
        throw GIFException(sBadWidth);
    for (int i = 0; i < images_.GetCount(); ++i) {
        const TImageDescriptor& d = images_.GetItem(i).Descriptor();
        // The sum is an int, so 65535 + 1 does not wrap; left 50 and width 40 need at least 90.
        if (d.ImageLeft + d.ImageWidth > width)
            throw GIFException(sBadWidth);
    }
    header_.LogicalScreen().LogicalWidth = static_cast<std::uint16_t>(width);
}

void TGIFImage::SetHeight(int height)
{
    if (height < 0 || height > 0xFFFF)
        throw GIFException(sBadHeight);
    for (int i = 0; i < images_.GetCount(); ++i) {
        const TImageDescriptor& d = images_.GetItem(i).Descriptor();
        if (d.ImageTop + d.ImageHeight > height)
            throw GIFException(sBadHeight);
    }
    header_.LogicalScreen().LogicalHeight = static_cast<std::uint16_t>(height);
}

int TGIFImage::GetBitsPerPixel() const
{
    int bits = header_.GetBitsPerPixel();
    for (int i = 0; i < images_.GetCount(); ++i)
        bits = std::max(bits, images_.GetItem(i).GetBitsPerPixel());
    return bits;
}

int TGIFImage::GetColorResolution() const
{
    int resolution = header_.GetColorResolution();
    for (int i = 0; i < images_.GetCount(); ++i)
        resolution = std::max(resolution, images_.GetItem(i).GetColorResolution());
    return resolution;
}

void TGIFImage::Warning(const void* sender, TGIFSeverity severity, const std::string& message) const
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (WarningHandler)
        WarningHandler(sender, severity, message);
}

}  // namespace velmora
