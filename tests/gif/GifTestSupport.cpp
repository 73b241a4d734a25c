#include "GifTestSupport.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

namespace velmora::test {

std::vector<PaletteEntry> DistinctPalette(int count)
{
    std::vector<PaletteEntry> palette(count);
    for (int i = 0; i < count; ++i)
        palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                      static_cast<std::uint8_t>(i * 37), 0};
    return palette;
}

TGIFSubImage& AddSubImage(TGIFImage& image, int width, int height, const Bytes& pixels, int colors,
                          bool interlaced)
{
    auto subImage = std::make_unique<TGIFSubImage>(image);
    subImage->SetBounds(TGIFSubImage::BoundsWidth, static_cast<std::uint16_t>(width));
    subImage->SetBounds(TGIFSubImage::BoundsHeight, static_cast<std::uint16_t>(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width, width, subImage->GetScanline(y));
    const auto palette = DistinctPalette(colors);
    subImage->ColorMap().ImportPalette(palette.data(), colors);
    subImage->SetInterlaced(interlaced);
    TGIFSubImage& added = *subImage;
    image.Add(std::move(subImage));
    return added;
}

Bytes SaveToBytes(TGIFImage& image)
{
    TMemoryStream stream;
    image.SaveToStream(stream);
    return stream.Data();
}

Bytes CompressToBytes(TGIFSubImage& subImage)
{
    TMemoryStream stream;
    subImage.Compress(stream);
    return stream.Data();
}

CodeStream ReadCodeStream(const Bytes& imageData)
{
    CodeStream result;
    result.minCodeSize = imageData.at(0);
    Bytes packed;
    std::size_t pos = 1;
    while (pos < imageData.size()) {
        const int length = imageData[pos++];
        if (length == 0) {
            result.terminated = true;
            break;
        }
        result.blockLengths.push_back(length);
        packed.insert(packed.end(), imageData.begin() + pos, imageData.begin() + pos + length);
        pos += length;
    }

    const int clear = 1 << result.minCodeSize;
    const int end = clear + 1;
    int width = result.minCodeSize + 1;
    int next = clear + 2;
    bool firstAfterClear = true;
    std::size_t bit = 0;
    while (bit + width <= packed.size() * 8) {
        int code = 0;
        for (int i = 0; i < width; ++i, ++bit)
            code |= ((packed[bit / 8] >> (bit % 8)) & 1) << i;
        result.codes.push_back({code, width});
        if (code == end)
            break;
        if (code == clear) {
            width = result.minCodeSize + 1;
            next = clear + 2;
            firstAfterClear = true;
            continue;
        }
        // Every code but the first after a clear defines a new string.
        if (!firstAfterClear && next < 4096)
            ++next;
        firstAfterClear = false;
        if (next == (1 << width) && width < 12)
            ++width;
    }
    return result;
}

namespace {

struct MemoryReader {
    const Bytes* bytes;
    std::size_t position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(length, reader->bytes->size() - reader->position);
    std::memcpy(buffer, reader->bytes->data() + reader->position, n);
    reader->position += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

GifHandle Open(MemoryReader& reader)
{
    int error = 0;
    GifHandle gif(DGifOpen(&reader, ReadFromMemory, &error));
    if (!gif)
        throw std::runtime_error(std::string("DGifOpen: ") + GifErrorString(error));
    return gif;
}

}  // namespace

DecodedGif DecodeWithGiflib(const Bytes& file)
{
    MemoryReader reader{&file};
    GifHandle gif = Open(reader);
    if (DGifSlurp(gif.get()) != GIF_OK)
        throw std::runtime_error(std::string("DGifSlurp: ") + GifErrorString(gif->Error));
    if (gif->ImageCount != 1)
        throw std::runtime_error("expected exactly one image");

    DecodedGif decoded;
    decoded.signature.assign(file.begin(), file.begin() + 6);
    decoded.screenWidth = gif->SWidth;
    decoded.screenHeight = gif->SHeight;
    decoded.hasGlobalMap = gif->SColorMap != nullptr;
    const SavedImage& image = gif->SavedImages[0];
    decoded.left = image.ImageDesc.Left;
    decoded.top = image.ImageDesc.Top;
    decoded.width = image.ImageDesc.Width;
    decoded.height = image.ImageDesc.Height;
    decoded.interlaced = image.ImageDesc.Interlace;
    if (const ColorMapObject* map = image.ImageDesc.ColorMap) {
        for (int i = 0; i < map->ColorCount; ++i)
            decoded.localMap.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    }
    decoded.pixels.assign(image.RasterBits,
                          image.RasterBits + static_cast<std::size_t>(decoded.width) * decoded.height);
    return decoded;
}

namespace {

int WriteToMemory(GifFileType* gif, const GifByteType* bytes, int length)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

}  // namespace

Bytes EncodeWithGiflib(int width, int height, const Bytes& pixels, const std::vector<PaletteEntry>& palette,
                       bool interlaced)
{
    int size = 2;
    while (size < static_cast<int>(palette.size()))
        size *= 2;
    std::vector<GifColorType> colors(size, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colors[i] = {palette[i].Red, palette[i].Green, palette[i].Blue};

    // An interlaced image is handed over row by row in the order of the passes.
    std::vector<int> rows;
    if (interlaced) {
        for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = start; y < height; y += step)
                rows.push_back(y);
    } else {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
    }

    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToMemory, &error);
    if (!gif)
        throw std::runtime_error(std::string("EGifOpen: ") + GifErrorString(error));
    ColorMapObject* map = GifMakeMapObject(size, colors.data());
    EGifSetGifVersion(gif, false);
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, interlaced, map) == GIF_OK;
    Bytes row(width);
    for (std::size_t i = 0; ok && i < rows.size(); ++i) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(rows[i]) * width, width, row.begin());
        ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok)
        throw std::runtime_error("giflib could not encode the image");
    return out;
}

std::vector<Bytes> RowsInFileOrder(const Bytes& file)
{
    MemoryReader reader{&file};
    GifHandle gif = Open(reader);
    GifRecordType record;
    do {
        if (DGifGetRecordType(gif.get(), &record) != GIF_OK)
            throw std::runtime_error("DGifGetRecordType failed");
    } while (record != IMAGE_DESC_RECORD_TYPE && record != TERMINATE_RECORD_TYPE);
    if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif.get()) != GIF_OK)
        throw std::runtime_error("no image");
    std::vector<Bytes> rows(gif->Image.Height, Bytes(gif->Image.Width));
    for (Bytes& row : rows)
        if (DGifGetLine(gif.get(), row.data(), static_cast<int>(row.size())) != GIF_OK)
            throw std::runtime_error("DGifGetLine failed");
    return rows;
}

}  // namespace velmora::test
