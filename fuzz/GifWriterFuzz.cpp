// The GIF writer on images of any size, colour count, pixels and interlacing:
// every file it writes must decode with giflib to exactly the image given.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "gif/GifTestSupport.h"

using namespace velmora;
using namespace velmora::test;
using velmora::fuzz::Require;

namespace {

// Reads the input front to back; past its end every read gives 0.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
    int Word() { return Byte() | Byte() << 8; }
    const std::uint8_t* Rest() const { return data_ + position_; }
    std::size_t RestSize() const { return size_ - std::min(position_, size_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Sides of 0 to 1024 pixels, at most 64 Ki pixels in all (enough for the
    // string table to fill up many times over), so that every run stays quick.
    constexpr int MaxSide = 1024, MaxPixels = 1 << 16;
    InputReader input(data, size);
    const int width = input.Word() % (MaxSide + 1);
    const int height = std::min(input.Word() % (MaxSide + 1), width ? MaxPixels / width : MaxSide);
    const int colors = input.Byte() + 1;
    const bool interlaced = input.Byte() & 1;
    // The rest of the input, repeated to fill the image, as colour indices.
    Bytes pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size() && input.RestSize() > 0; ++i)
        pixels[i] = input.Rest()[i % input.RestSize()] % colors;

    TGIFImage image;
    Bytes file;
    try {
        AddSubImage(image, width, height, pixels, colors, interlaced);
        file = SaveToBytes(image);
    } catch (const GIFException&) {
        Require(width == 0 || height == 0, "only an empty image is refused");
        return 0;
    }
    if (width == 0 || height == 0) {
        // An empty sub-image is left out: signature, screen and trailer only.
        Require(file.size() == 14 && file.back() == 0x3B, "an empty image leaves a file without images");
        return 0;
    }

    const DecodedGif decoded = DecodeWithGiflib(file);
    Require(decoded.width == width && decoded.height == height, "giflib reads the size written");
    Require(decoded.screenWidth == width && decoded.screenHeight == height, "the screen fits the image");
    Require(decoded.interlaced == interlaced, "giflib reads the interlacing written");
    Require(decoded.pixels == pixels, "giflib decodes every pixel as given");
    const auto palette = DistinctPalette(colors);
    Require(decoded.localMap.size() >= palette.size(), "the colour table holds every colour");
    for (std::size_t i = 0; i < palette.size(); ++i)
        Require(decoded.localMap[i].Red == palette[i].Red && decoded.localMap[i].Green == palette[i].Green &&
                    decoded.localMap[i].Blue == palette[i].Blue,
                "the colour table is the palette given");
    return 0;
}
