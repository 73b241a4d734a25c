// The generator, the program's and the literal oracle's, and each writer.
#include <benchmark/benchmark.h>

#include "LiteralTexture.h"
#include "export/Bmp.h"
#include "export/Jpeg.h"
#include "gif/GIFImage.h"
#include "texture/GenerateTexture.h"

using namespace velmora;

namespace {

template <typename Generate>
void Generator(benchmark::State& state, Generate generate)
{
    const int size = static_cast<int>(state.range(0));
    const bool smooth = state.range(1) != 0;
    TextureBitmap texture(size, size);
    for (auto _ : state)
        generate(texture, smooth, 0.964537501f, 0.322214425f, ContrastOf(20));
    state.SetItemsProcessed(state.iterations() * size * size);
}

void Sizes(benchmark::internal::Benchmark* b, bool big)
{
    for (int size : {100, 1000, 4000})
        for (int smooth : {0, 1})
            if (big || size < 4000)
                b->Args({size, smooth});
    b->ArgNames({"size", "smooth"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

const auto Program = [](TextureBitmap& t, bool smooth, float a, float b, float c) { GenerateTexture(t, smooth, a, b, c); };
const auto Oracle = [](TextureBitmap& t, bool smooth, float a, float b, float c) {
    literal::GenerateTexture(t, smooth, a, b, c);
};

BENCHMARK_CAPTURE(Generator, Program, Program)->Apply([](auto* b) { Sizes(b, true); });
BENCHMARK_CAPTURE(Generator, Oracle, Oracle)->Apply([](auto* b) { Sizes(b, true); })->Iterations(1);
BENCHMARK_CAPTURE(Generator, Program, Program)->Args({10000, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Counts the bytes and throws them away, so only the encoding is measured.
class NullStream : public TStream {
public:
    std::size_t Write(const void*, std::size_t count) override
    {
        size_ += count;
        return count;
    }
    std::size_t size_ = 0;
};

const TextureBitmap& BigTexture()
{
    static const TextureBitmap texture = [] {
        TextureBitmap t(4000, 4000);
        t.SetPalette(MakeTintPalette(clAqua));
        GenerateTexture(t, true, 0.964537501f, 0.322214425f, ContrastOf(20));
        return t;
    }();
    return texture;
}

template <typename Write>
void Writer(benchmark::State& state, Write write)
{
    const TextureBitmap& texture = BigTexture();
    std::size_t bytes = 0;
    for (auto _ : state) {
        NullStream out;
        write(texture, out);
        bytes = out.size_;
    }
    state.SetBytesProcessed(state.iterations() * 4000 * 4000);
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

BENCHMARK_CAPTURE(Writer, Bmp8, [](const TextureBitmap& t, TStream& out) { WriteBmp8(t, out); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Writer, Bmp24, [](const TextureBitmap& t, TStream& out) { WriteBmp24(t, out); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Writer, Jpeg, [](const TextureBitmap& t, TStream& out) { WriteJpeg(t, out); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Writer, Gif, [](const TextureBitmap& t, TStream& out) {
    TGIFImage gif;
    gif.Assign(t);
    gif.SaveToStream(out);
})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
