// The generator, the program's and the literal oracle's, and each writer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "LiteralTexture.h"
#include "tests/support/NullStream.h"
#include "bench/SmoothingChain.h"
#include "export/Bmp.h"
#include "export/Jpeg.h"
#include "export/SaveTexture.h"
#include "gif/GIFImage.h"
#include "texture/DarkVariant.h"
#include "texture/GenerateTexture.h"
#include "texture/TextureField.h"

using namespace velmora;
using velmora::test::NullStream;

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

// The passes of one render, each on its own, so that the whole can be set
// against its floor: the smoothing, which runs in row order on one thread,
// plus writing the file. The parameters are those of --seed 7; the files go
// to the temporary folder (TMPDIR=/dev/shm keeps the disk out of it).
constexpr float SeedSevenGain = 0.964537501f, SeedSevenFreq = 0.322214425f;

void RenderSizes(benchmark::internal::Benchmark* b)
{
    b->Args({4000, 4000})->Args({10000, 10000})->Args({9973, 10000})->ArgNames({"w", "h"});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

std::string TemporaryFile() { return (std::filesystem::temp_directory_path() / "velmora-bench.bmp").string(); }

void Pass_Field(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(detail::MakeTextureField(w, h, false, SeedSevenGain, SeedSevenFreq).data());
}

void Pass_Smoothing(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    TextureField field = detail::MakeTextureField(w, h, false, SeedSevenGain, SeedSevenFreq);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::SmoothEveryRow(field, w, h));
}

// The field and the smoothing together, as the render overlaps them.
void Pass_FieldAndSmoothing(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(detail::MakeTextureField(w, h, true, SeedSevenGain, SeedSevenFreq).data());
}

// A fresh bitmap each time, as a render has; includes a pass for the extremes,
// which the render takes in while smoothing.
void Pass_Mapping(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const TextureField field = detail::MakeTextureField(w, h, true, SeedSevenGain, SeedSevenFreq);
    for (auto _ : state) {
        TextureBitmap texture(w, h);
        detail::MapFieldToIndices(field, texture, ContrastOf(20));
    }
}

void Pass_WritingBmp8(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    TextureBitmap texture(w, h);
    GenerateTexture(texture, true, SeedSevenGain, SeedSevenFreq, ContrastOf(20));
    const std::string name = TemporaryFile();
    for (auto _ : state) {
        SaveTexture(texture, TextureFormat::Bmp8, name);
        state.PauseTiming();
        std::remove(name.c_str());
        state.ResumeTiming();
    }
}

// What velmora-render --format bmp8 does.
void Render_Bmp8(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::string name = TemporaryFile();
    for (auto _ : state) {
        TextureBitmap texture(w, h);
        texture.SetPalette(MakeTintPalette(clAqua));
        GenerateTexture(texture, true, SeedSevenGain, SeedSevenFreq, ContrastOf(20));
        SaveTexture(texture, TextureFormat::Bmp8, name);
        state.PauseTiming();
        std::remove(name.c_str());
        state.ResumeTiming();
    }
}

// The dark twin of a made texture: a pass bound by memory.
void Pass_Dark(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    TextureBitmap texture(w, h);
    GenerateTexture(texture, true, SeedSevenGain, SeedSevenFreq, ContrastOf(20));
    for (auto _ : state)
        MakeDark(texture, ContrastOf(20));  // wraps around after a few rounds, at the same cost
    state.SetBytesProcessed(state.iterations() * w * h);
}

BENCHMARK(Pass_Field)->Apply(RenderSizes);
BENCHMARK(Pass_Smoothing)->Apply(RenderSizes);
BENCHMARK(Pass_FieldAndSmoothing)->Apply(RenderSizes);
BENCHMARK(Pass_Mapping)->Apply(RenderSizes);
BENCHMARK(Pass_Dark)->Args({4000, 4000})->Args({10000, 10000})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(Pass_WritingBmp8)->Apply(RenderSizes);
BENCHMARK(Render_Bmp8)->Apply(RenderSizes);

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
