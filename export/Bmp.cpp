#include "Bmp.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "texture/PaletteColors.h"

namespace velmora {
namespace {

constexpr std::uint32_t PixelOffset = 14 + 40 + 256 * 4;

// The file and info headers and the colour table, little-endian.
class HeaderBytes {
public:
    void U16(std::uint16_t v) { Byte(v), Byte(v >> 8); }
    void U32(std::uint32_t v) { U16(v), U16(v >> 16); }
    void Byte(std::uint8_t v) { bytes_[size_++] = v; }
    const std::uint8_t* Data() const { return bytes_.data(); }
    std::size_t Size() const { return size_; }

private:
    std::array<std::uint8_t, PixelOffset> bytes_{};
    std::size_t size_ = 0;
};

void WriteHeaders(const TextureBitmap& texture, int bitCount, std::size_t stride, TStream& stream)
{
    // The file's sizes are 32-bit; nothing is written of a file they cannot describe.
    const std::uint64_t pixelBytes = std::uint64_t{stride} * static_cast<std::uint64_t>(texture.Height());
    if (PixelOffset + pixelBytes > 0xFFFFFFFF)
        throw std::length_error("Image too large for a BMP file");
    const auto imageSize = static_cast<std::uint32_t>(pixelBytes);
    HeaderBytes h;
    h.Byte('B'), h.Byte('M');
    h.U32(PixelOffset + imageSize);
    h.U16(0), h.U16(0);
    h.U32(PixelOffset);
    h.U32(40);
    h.U32(texture.Width()), h.U32(texture.Height());
    h.U16(1), h.U16(bitCount);
    h.U32(0);  // BI_RGB
    h.U32(imageSize);
    h.U32(0), h.U32(0);
    h.U32(256), h.U32(0);
    for (const std::uint32_t argb : PaletteArgb(texture.Palette()))
        h.U32(argb & 0x00FFFFFF);  // blue, green, red, 0
    stream.WriteBuffer(h.Data(), h.Size());
}

}  // namespace

void WriteBmp8(const TextureBitmap& texture, TStream& stream, Progress* progress)
{
    const std::size_t stride = texture.Stride();
    WriteHeaders(texture, 8, stride, stream);
    for (int row = texture.Height() - 1; row >= 0; --row) {
        stream.WriteBuffer(texture.ScanLine(row), stride);
        if (progress)
            progress->Advance();
    }
}

void WriteBmp24(const TextureBitmap& texture, TStream& stream, Progress* progress)
{
    const std::size_t stride = (texture.Width() * std::size_t{3} + 3) & ~std::size_t{3};
    WriteHeaders(texture, 24, stride, stream);
    const ColorBytes colors = PaletteColorBytes(texture.Palette(), ByteOrder::Bgr);
    std::vector<std::uint8_t> line(stride, 0);
    for (int row = texture.Height() - 1; row >= 0; --row) {
        IndicesToColors(colors, texture.ScanLine(row), texture.Width(), line.data());
        stream.WriteBuffer(line.data(), stride);
        if (progress)
            progress->Advance();
    }
}

}  // namespace velmora
