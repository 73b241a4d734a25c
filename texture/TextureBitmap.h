#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/LargeBuffer.h"
#include "TintPalette.h"

namespace velmora {

// An 8-bit palettised image: one palette index per pixel, rows top first.
// Rows are padded to whole 32-bit words, as a platform bitmap's are, so that
// a row can be handed to an image library or a BMP file without copying.
class TextureBitmap {
public:
    TextureBitmap() = default;
    TextureBitmap(int width, int height) { SetSize(width, height); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::size_t Stride() const { return StrideFor(width_); }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    // Resizing keeps the palette; the pixels are undefined until regenerated.
    void SetHeight(int height) { SetSize(width_, height); }
    void SetWidth(int width) { SetSize(width, height_); }
    void SetSize(int width, int height);

    std::uint8_t* ScanLine(int row) { return pixels_.data() + static_cast<std::size_t>(row) * Stride(); }
    const std::uint8_t* ScanLine(int row) const
    {
        return pixels_.data() + static_cast<std::size_t>(row) * Stride();
    }
    std::uint8_t Pixel(int row, int column) const { return ScanLine(row)[column]; }

    const TintPalette& Palette() const { return palette_; }
    void SetPalette(const TintPalette& palette) { palette_ = palette; }

    static std::size_t StrideFor(int width) { return (static_cast<std::size_t>(width) + 3) & ~std::size_t{3}; }

private:
    int width_ = 0;
    int height_ = 0;
    LargeBuffer<std::uint8_t> pixels_;
    TintPalette palette_{};
};

}  // namespace velmora
