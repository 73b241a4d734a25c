#pragma once
#include <cstdint>

#include "gif/GIFColorMap.h"
#include "gif/GIFItem.h"

namespace velmora {

// The logical screen and the global colour table.
class TGIFHeader : public TGIFItem {
public:
    explicit TGIFHeader(TGIFImage& owner);

    void Clear();
    int GetBitsPerPixel() const { return colorMap_.GetBitsPerPixel(); }
    int GetColorResolution() const { return GetBitsPerPixel() - 1; }
    // An index beyond a non-empty global table is replaced by 0, with a warning.
    void SetBackgroundColorIndex(std::uint8_t index);

    // Recomputes ScreenFlags from the whole image.
    void Prepare();
    void SaveToStream(TStream& stream) override;

    TScreenDescriptor& LogicalScreen() { return logicalScreen_; }
    const TScreenDescriptor& LogicalScreen() const { return logicalScreen_; }
    TGIFGlobalColorMap& ColorMap() { return colorMap_; }
    const TGIFGlobalColorMap& ColorMap() const { return colorMap_; }

private:
    TScreenDescriptor logicalScreen_;
    TGIFGlobalColorMap colorMap_;
};

}  // namespace velmora
