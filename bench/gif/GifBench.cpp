#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "gif/GIFImage.h"
#include "texture/GenerateTexture.h"

using namespace velmora;

namespace {

constexpr int Side = 4000;

const TextureBitmap& Texture()
{
    static const TextureBitmap texture = [] {
        TextureBitmap t(Side, Side);
        t.SetPalette(MakeTintPalette(clAqua));
        GenerateTexture(t, true, 0.37f, 0.21f, ContrastOf(20));
        return t;
    }();
    return texture;
}

// Both encoders write into memory that has room for the whole file.
class BufferStream : public TStream {
public:
    explicit BufferStream(std::size_t capacity) { data_.reserve(capacity); }
    std::size_t Write(const void* buffer, std::size_t count) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        data_.insert(data_.end(), bytes, bytes + count);
        return count;
    }
    std::size_t Size() const { return data_.size(); }

private:
    std::vector<std::uint8_t> data_;
};

void ReportSize(benchmark::State& state, std::size_t fileSize)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Side * Side);
    state.counters["output_bytes"] = static_cast<double>(fileSize);
}

void BM_VelmoraSave(benchmark::State& state)
{
    TGIFImage image;
    image.Assign(Texture());
    std::size_t size = 0;
    for (auto _ : state) {
        BufferStream stream(std::size_t{Side} * Side);
        image.SaveToStream(stream);
        size = stream.Size();
    }
    ReportSize(state, size);
}

void BM_VelmoraAssignAndSave(benchmark::State& state)
{
    TGIFImage image;
    std::size_t size = 0;
    for (auto _ : state) {
        image.Assign(Texture());
        BufferStream stream(std::size_t{Side} * Side);
        image.SaveToStream(stream);
        size = stream.Size();
    }
    ReportSize(state, size);
}

int WriteToBuffer(GifFileType* gif, const GifByteType* bytes, int length)
{
    static_cast<BufferStream*>(gif->UserData)->Write(bytes, static_cast<std::size_t>(length));
    return length;
}

void BM_GiflibSave(benchmark::State& state)
{
    const TextureBitmap& texture = Texture();
    // giflib masks the rows it is given in place, so it gets a copy.
    std::vector<GifPixelType> pixels(std::size_t{Side} * Side);
    for (int y = 0; y < Side; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * Side, texture.ScanLine(y), Side);
    GifColorType colors[256];
    for (int i = 0; i < 256; ++i)
        colors[i] = {texture.Palette()[i].Red, texture.Palette()[i].Green, texture.Palette()[i].Blue};

    std::size_t size = 0;
    for (auto _ : state) {
        BufferStream stream(std::size_t{Side} * Side);
        int error = 0;
        GifFileType* gif = EGifOpen(&stream, WriteToBuffer, &error);
        ColorMapObject* map = GifMakeMapObject(256, colors);
        bool ok = gif && map;
        if (ok) {
            EGifSetGifVersion(gif, false);
            ok = EGifPutScreenDesc(gif, Side, Side, 8, 0, nullptr) == GIF_OK &&
                 EGifPutImageDesc(gif, 0, 0, Side, Side, false, map) == GIF_OK;
            for (int y = 0; ok && y < Side; ++y)
                ok = EGifPutLine(gif, pixels.data() + static_cast<std::size_t>(y) * Side, Side) == GIF_OK;
        }
        GifFreeMapObject(map);
        if (!gif || EGifCloseFile(gif, &error) != GIF_OK || !ok) {
            state.SkipWithError("giflib failed");
            break;
        }
        size = stream.Size();
    }
    ReportSize(state, size);
}

}  // namespace

BENCHMARK(BM_VelmoraSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VelmoraAssignAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GiflibSave)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
