#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "gif/GIFColorMap.h"
#include "gif/GIFException.h"
#include "gif/GIFHeader.h"
#include "gif/GIFItem.h"
#include "gif/GIFSubImage.h"
#include "gif/GIFTypes.h"
#include "platform/Progress.h"
#include "platform/Stream.h"
#include "texture/TextureBitmap.h"

namespace velmora {

using TGIFImageList = TGIFList<TGIFSubImage>;

// A GIF file in memory: the header with the logical screen and global colour
// table, and the sub-images in file order.
class TGIFImage {
public:
    TGIFImage();
    ~TGIFImage();
    TGIFImage(const TGIFImage&) = delete;
    TGIFImage& operator=(const TGIFImage&) = delete;

    // Replaces the content by one image of the bitmap at 0,0.
    void Assign(const TextureBitmap& bitmap);
    // No images, a 0 x 0 screen, an empty global table; the background index,
    // the aspect ratio and the warning handler stay.
    void Clear();
    // Appends a sub-image owned by this image; returns its index.
    int Add(std::unique_ptr<TGIFSubImage> item);

    int GetWidth() const { return header_.LogicalScreen().LogicalWidth; }
    int GetHeight() const { return header_.LogicalScreen().LogicalHeight; }
    // Fails when a sub-image would stick out, or the size does not fit the
    // file's 16 bits; the screen is left as it was.
    void SetWidth(int width);
    void SetHeight(int height);
    bool GetEmpty() const { return images_.GetCount() == 0; }
    TGIFColorMap& GetColorMap() { return header_.ColorMap(); }
    // The largest over the global table and every local one.
    int GetBitsPerPixel() const;
    int GetColorResolution() const;
    std::uint8_t GetBackgroundColorIndex() const { return header_.LogicalScreen().BackgroundColorIndex; }
    void SetBackgroundColorIndex(std::uint8_t index) { header_.SetBackgroundColorIndex(index); }
    std::uint8_t GetAspectRatio() const { return header_.LogicalScreen().AspectRatio; }
    void SetAspectRatio(std::uint8_t ratio) { header_.LogicalScreen().AspectRatio = ratio; }

    // The version the file needs: the highest of the sub-images', gvUnknown without any.
    TGIFVersion GetVersion() const;
    void SaveToStream(TStream& stream);
    void SaveToFile(const std::string& name);

    // Passes a warning to WarningHandler, if there is one; warnings never stop an operation.
    void Warning(const void* sender, TGIFSeverity severity, const std::string& message) const;

    TGIFHeader& Header() { return header_; }
    const TGIFHeader& Header() const { return header_; }
    TGIFImageList& Images() { return images_; }
    const TGIFImageList& Images() const { return images_; }

    TGIFWarning WarningHandler;
    // Told of every row encoded while the image is saved, when set.
    Progress* RowProgress = nullptr;

private:
    TGIFImageList images_;
    TGIFHeader header_;
};

}  // namespace velmora
