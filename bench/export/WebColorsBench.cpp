// The one pass over a texture's pixels that every colour question starts
// from, and the search for a readable text colour that follows it.
#include <benchmark/benchmark.h>

#include "export/WebColors.h"
#include "texture/GenerateTexture.h"

using namespace velmora;

namespace {

void Scan(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    TextureBitmap texture(side, side);
    texture.SetPalette(MakeTintPalette(clAqua));
    GenerateTexture(texture, true, 0.964537501f, 0.322214425f, ContrastOf(20));
    for (auto _ : state)
        benchmark::DoNotOptimize(TextureColors(texture).Average());
    state.SetBytesProcessed(state.iterations() * side * side);
}

void NearestReadable(benchmark::State& state)
{
    TextureBitmap texture(1000, 1000);
    texture.SetPalette(MakeTintPalette(0x808080));
    GenerateTexture(texture, true, 0.964537501f, 0.322214425f, ContrastOf(50));
    const TextureColors colors(texture);
    for (auto _ : state)  // no lightness reaches AA here: the whole search
        benchmark::DoNotOptimize(NearestReadableColor(0x336699, colors));
}

BENCHMARK(Scan)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(NearestReadable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
