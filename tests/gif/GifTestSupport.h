#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gif/GIFImage.h"

namespace velmora::test {

using Bytes = std::vector<std::uint8_t>;

// A palette of `count` distinct colours.
std::vector<PaletteEntry> DistinctPalette(int count);

// Adds a width x height sub-image of the given pixels with a local table of
// `colors` distinct entries.
TGIFSubImage& AddSubImage(TGIFImage& image, int width, int height, const Bytes& pixels, int colors,
                          bool interlaced = false);

Bytes SaveToBytes(TGIFImage& image);
Bytes CompressToBytes(TGIFSubImage& subImage);

// The image data read the way a GIF decoder reads it: the code-size byte,
// the data sub-blocks, and the codes at the widths the decoder follows.
struct CodeStream {
    struct Code {
        int value;
        int width;
    };
    int minCodeSize = 0;
    std::vector<int> blockLengths;
    std::vector<Code> codes;
    bool terminated = false;
};
CodeStream ReadCodeStream(const Bytes& imageData);

// What giflib decodes from a GIF file.
struct DecodedGif {
    std::string signature;
    int screenWidth = 0;
    int screenHeight = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    bool hasGlobalMap = false;
    std::vector<TGIFColor> localMap;  // every entry of the file's table, filler included
    Bytes pixels;                     // in display order
};
DecodedGif DecodeWithGiflib(const Bytes& file);
// giflib's own encoder on the same pixels: one image at 0,0 with a local table
// of `colors` entries filled to a power of two, no global table.
Bytes EncodeWithGiflib(int width, int height, const Bytes& pixels, const std::vector<PaletteEntry>& palette,
                       bool interlaced);
// The rows of the first image in the order the file holds them.
std::vector<Bytes> RowsInFileOrder(const Bytes& file);

}  // namespace velmora::test
