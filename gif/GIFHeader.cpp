/*
 * Resets the header and checks the background index against the global colour table's current
 * size.
 */
#include "gif/GIFHeader.h"

#include "gif/GIFException.h"

namespace velmora {

TGIFHeader::TGIFHeader(TGIFImage& owner) : TGIFItem(owner), colorMap_(*this)
{
    Clear();
}

void TGIFHeader::Clear()
{
    colorMap_.Clear();
    logicalScreen_ = {};
}

void TGIFHeader::SetBackgroundColorIndex(std::uint8_t index)
{
    // An empty table accepts any index; with 4 entries, index 4 becomes 0.
    if (index >= colorMap_.Count() && colorMap_.Count() > 0) {
        Warning(gsWarning, sBadColorIndex);
        index = 0;
    }
    logicalScreen_.BackgroundColorIndex = index;
}

}  // namespace velmora
