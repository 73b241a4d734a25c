#pragma once
#include <vector>

#include "gif/GIFTypes.h"
#include "platform/Stream.h"
#include "texture/TintPalette.h"

namespace velmora {

class TGIFHeader;
class TGIFSubImage;

// A colour table of up to 256 entries. The map equals its source entry for
// entry, so every colour index keeps its meaning.
class TGIFColorMap {
public:
    static constexpr int MaxColors = 256;

    TGIFColorMap() = default;
    TGIFColorMap(const TGIFColorMap&) = delete;
    TGIFColorMap& operator=(const TGIFColorMap&) = delete;

    void Clear();
    // Grows the storage in steps of 16, then multiples of 32, up to 256 entries.
    void SetCapacity(int n);
    // Copies up to 256 palette entries in index order, duplicates and all.
    void ImportPalette(const PaletteEntry* entries, int count);

    int GetBitsPerPixel() const;
    // The table as written: a power of two of entries, zero filler after Count.
    void SaveToStream(TStream& stream) const;

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    const TGIFColor& Colors(int index) const { return colors_.at(index); }
    // Set where the entries were sorted by use; marks the table as sorted in the file.
    bool IsOptimized() const { return isOptimized_; }
    void SetOptimized(bool optimized) { isOptimized_ = optimized; }

private:
    std::vector<TGIFColor> colors_;
    int count_ = 0;
    int capacity_ = 0;
    bool isOptimized_ = false;
};

class TGIFGlobalColorMap : public TGIFColorMap {
public:
    explicit TGIFGlobalColorMap(TGIFHeader& owner) : ownerHeader_(&owner) {}
    TGIFHeader& OwnerHeader() const { return *ownerHeader_; }

private:
    TGIFHeader* ownerHeader_;
};

class TGIFLocalColorMap : public TGIFColorMap {
public:
    explicit TGIFLocalColorMap(TGIFSubImage& owner) : ownerSubImage_(&owner) {}
    TGIFSubImage& OwnerSubImage() const { return *ownerSubImage_; }

private:
    TGIFSubImage* ownerSubImage_;
};

}  // namespace velmora
