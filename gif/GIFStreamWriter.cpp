/*
 * Writes the image in file order: header with global table, sub-images in list order, then the
 * trailer byte. The header goes first yet depends on the sub-images, which determine the version
 * and contribute to its flags. The header and each non-empty sub-image run Prepare just before
 * their flags are copied out, so earlier table changes are picked up. A sub-image writes its
 * extensions, descriptor, local table and compressed pixels, in that order.
 */
#include <algorithm>
#include <array>
#include <cstdint>

#include "gif/GIFImage.h"
#include "gif/LZWEncoder.h"

namespace velmora {

namespace {

void PutWord(std::uint8_t* out, std::uint16_t value)
{
    // Low byte first whatever the machine's byte order: 320 (0x0140) becomes 0x40, 0x01.
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

void TGIFImage::SaveToStream(TStream& stream)
{
    header_.SaveToStream(stream);
    images_.SaveToStream(stream);
    const std::uint8_t trailer = 0x3B;
    stream.WriteBuffer(&trailer, 1);
}

void TGIFImage::SaveToFile(const std::string& name)
{
    TFileStream file(name);
    SaveToStream(file);
    file.Close();
}

TGIFVersion TGIFImage::GetVersion() const
{
    // Relies on the enum order gvUnknown < gv87a < gv89a; gv89a is the highest, so the loop can
    // stop there.
    TGIFVersion version = gvUnknown;
    for (int i = 0; i < images_.GetCount() && version != gv89a; ++i)
        version = std::max(version, images_.GetItem(i).GetVersion());
    return version;
}

void TGIFHeader::Prepare()
{
    const TGIFImage& image = OwnerImage();
    std::uint8_t flags = 0;
    if (colorMap_.Count() > 0) {
        flags |= 0x80;
        if (colorMap_.IsOptimized())
            flags |= 0x08;
    }
    // Resolution and size come from the largest table of the image, global or not.
    flags |= (image.GetColorResolution() << 4) & 0x70;
    flags |= (image.GetBitsPerPixel() - 1) & 0x07;
    logicalScreen_.ScreenFlags = flags;
}

void TGIFHeader::SaveToStream(TStream& stream)
{
    const TGIFVersion version = OwnerImage().GetVersion();
    // No sub-images means no version, so an empty image fails before a byte is written.
    if (version == gvUnknown)
        throw GIFException(sBadVersion);
    Prepare();

    std::array<std::uint8_t, 13> bytes = {'G', 'I', 'F', '8', version == gv87a ? std::uint8_t{'7'} : std::uint8_t{'9'},
                                          'a'};
    PutWord(&bytes[6], logicalScreen_.LogicalWidth);
    PutWord(&bytes[8], logicalScreen_.LogicalHeight);
    bytes[10] = logicalScreen_.ScreenFlags;
    bytes[11] = logicalScreen_.BackgroundColorIndex;
    bytes[12] = logicalScreen_.AspectRatio;
    // Every block insists on being written whole: a file cut short anywhere fails.
    stream.WriteBuffer(bytes.data(), 6);
    stream.WriteBuffer(bytes.data() + 6, 7);

    if (logicalScreen_.ScreenFlags & 0x80)
        colorMap_.SaveToStream(stream);
}

TGIFVersion TGIFSubImage::GetVersion() const
{
    if (colorMap_.IsOptimized() || extensions_.GetCount() > 0)
        return gv89a;
    return gv87a;
}

void TGIFSubImage::Prepare()
{
    std::uint8_t& flags = descriptor_.ImageFlags;
    // With 8 bits per pixel, an interlaced frame with a non-optimized table gets 0x40 | 0x80 |
    // 0x07 = 0xC7.
    if (colorMap_.Count() > 0) {
        // The interlace bit stays: the encoder walks the rows as the flag says.
        flags = static_cast<std::uint8_t>((flags & 0x40) | 0x80 | (colorMap_.IsOptimized() ? 0x20 : 0) |
                                          (GetColorResolution() & 0x07));
    } else {
        // Keeps the interlace bit and the two reserved bits 0x18; clears the table, sort and size
        // bits.
        flags &= 0x58;
    }
}

void TGIFSubImage::SaveToStream(TStream& stream)
{
    extensions_.SaveToStream(stream);
    // A sub-image without pixels may still carry extensions, so they are written before this exit.
    if (GetEmpty())
        return;
    Prepare();

    std::uint8_t bytes[10];
    bytes[0] = descriptor_.ImageSeparator;
    PutWord(&bytes[1], descriptor_.ImageLeft);
    PutWord(&bytes[3], descriptor_.ImageTop);
    PutWord(&bytes[5], descriptor_.ImageWidth);
    PutWord(&bytes[7], descriptor_.ImageHeight);
    bytes[9] = descriptor_.ImageFlags;
    stream.WriteBuffer(bytes, sizeof bytes);

    colorMap_.SaveToStream(stream);
    Compress(stream);
}

void TGIFSubImage::Compress(TStream& stream)
{
    int bits;
    int colorCount;
    if (colorMap_.Count() > 0) {
        bits = colorMap_.GetBitsPerPixel();
        colorCount = colorMap_.Count();
    } else {
        // Without a local table the depth is the largest in the whole image; 8 bits give a
        // colorCount of 256.
        bits = OwnerImage().GetBitsPerPixel();
        colorCount = 1 << bits;
    }
    TLZWEncoder encoder;
    encoder.EncodeImage(stream, static_cast<std::uint8_t>(bits), descriptor_.ImageWidth, descriptor_.ImageHeight,
                        GetInterlaced(), PixelData(), colorCount, OwnerImage().RowProgress);
}

void TGIFColorMap::SaveToStream(TStream& stream) const
{
    if (count_ == 0)
        return;
    stream.WriteBuffer(colors_.data(), static_cast<std::size_t>(count_) * sizeof(TGIFColor));
    // Files hold a power of two of entries.
    const std::uint8_t filler[sizeof(TGIFColor)] = {};
    // With 5 entries and 3 bits per pixel, three black entries bring the table to 8.
    for (int i = count_; i < (1 << GetBitsPerPixel()); ++i)
        stream.WriteBuffer(filler, sizeof filler);
}

}  // namespace velmora
