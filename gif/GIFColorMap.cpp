#include "gif/GIFColorMap.h"

#include <algorithm>

namespace velmora {

static_assert(sizeof(TGIFColor) == 3, "colour entries are written as they lie in memory");

void TGIFColorMap::Clear()
{
    colors_ = {};
    count_ = 0;
    capacity_ = 0;
    isOptimized_ = false;
}

void TGIFColorMap::SetCapacity(int n)
{
    if (n < capacity_)
        return;
    capacity_ = std::min(n <= 16 ? 16 : (n + 31) / 32 * 32, MaxColors);
    colors_.resize(capacity_);
}

void TGIFColorMap::ImportPalette(const PaletteEntry* entries, int count)
{
    Clear();
    count = std::min(count, MaxColors);
    if (count <= 0)
        return;
    SetCapacity(count);
    for (int i = 0; i < count; ++i)
        colors_[i] = {entries[i].Red, entries[i].Green, entries[i].Blue};
    count_ = count;
}

int TGIFColorMap::GetBitsPerPixel() const
{
    if (count_ == 0)
        return 0;
    int bits = 1;
    while ((1 << bits) < count_)
        ++bits;
    return bits;
}

}  // namespace velmora
