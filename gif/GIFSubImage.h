#pragma once
#include <cstddef>
#include <cstdint>

#include "gif/GIFColorMap.h"
#include "gif/GIFItem.h"
#include "platform/LargeBuffer.h"
#include "texture/TextureBitmap.h"

namespace velmora {

// One image of a GIF file: its place on the logical screen, its local colour
// table and its pixels as colour indices, one byte each, rows top first.
class TGIFSubImage : public TGIFItem {
public:
    // The indices of GetBounds and SetBounds.
    static constexpr int BoundsLeft = 1;
    static constexpr int BoundsTop = 2;
    static constexpr int BoundsWidth = 3;
    static constexpr int BoundsHeight = 4;

    // The new sub-image is not put into the owner's Images.
    explicit TGIFSubImage(TGIFImage& owner);

    // Replaces the content by the bitmap: its size, its 256 palette entries and its indices.
    void Assign(const TextureBitmap& bitmap);
    // Empties the image; left, top and the flags stay.
    void Clear();

    std::uint16_t GetBounds(int index) const;
    void SetBounds(int index, std::uint16_t value);
    // A new size gets a new zero-filled buffer; the logical screen grows to
    // hold the image. An image beyond 65535 on either axis is refused.
    void DoSetBounds(std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height);

    void NewImage();
    void FreeImage();
    void NeedImage();
    bool GetEmpty() const;
    std::uint8_t* GetScanline(int y);
    std::uint8_t GetPixel(int x, int y);

    bool GetInterlaced() const { return (descriptor_.ImageFlags & 0x40) != 0; }
    void SetInterlaced(bool on);
    int GetBitsPerPixel() const { return colorMap_.GetBitsPerPixel(); }
    int GetColorResolution() const { return GetBitsPerPixel() - 1; }

    TGIFVersion GetVersion() const override;
    // Recomputes ImageFlags from the local colour table.
    void Prepare();
    void SaveToStream(TStream& stream) override;
    // Writes the image data: code size, LZW sub-blocks, terminator.
    void Compress(TStream& stream);

    const TImageDescriptor& Descriptor() const { return descriptor_; }
    TGIFLocalColorMap& ColorMap() { return colorMap_; }
    const TGIFLocalColorMap& ColorMap() const { return colorMap_; }
    TGIFExtensionList& Extensions() { return extensions_; }
    const TGIFExtensionList& Extensions() const { return extensions_; }
    const std::uint8_t* PixelData() const { return pixelData_.empty() ? nullptr : pixelData_.data(); }
    std::size_t PixelDataSize() const { return pixelData_.size(); }

private:
    LargeBuffer<std::uint8_t> pixelData_;
    TGIFLocalColorMap colorMap_;
    TImageDescriptor descriptor_;
    TGIFExtensionList extensions_;
};

}  // namespace velmora
