// velmora-render: renders one texture to a file without the desktop app.
#include <cstdio>
#include <ctime>
#include <exception>

#include "RenderOptions.h"
#include "RenderOutput.h"
#include "platform/RemovalOnSignal.h"
#include "texture/GenerateTexture.h"

using namespace velmora;

namespace {

TextureParameters ParametersFor(const RenderOptions& options)
{
    if (options.Parameters)
        return *options.Parameters;
    RandomGenerator& random = ProgramRandom();
    random.Seed(options.Seed ? *options.Seed : static_cast<std::uint32_t>(std::time(nullptr)));
    return DrawTextureParameters(random);
}

}  // namespace

int main(int argc, char** argv)
{
    // An interrupted save leaves no temporary file behind.
    RemoveRegisteredPathsOnSignals();
    RenderOptions options;
    try {
        options = ParseRenderOptions({argv + 1, argv + argc});
    } catch (const UsageError& error) {
        std::fprintf(stderr, "velmora-render: %s\n%s\n", error.what(), RenderUsage);
        return 2;
    }
    if (options.Help) {
        std::printf("%s\n", RenderUsage);
        return 0;
    }
    if (options.Version) {
        std::printf("velmora-render %s\n", VELMORA_VERSION);
        return 0;
    }
    try {
        const TextureParameters p = ParametersFor(options);
        TextureBitmap texture(options.Width, options.Height);
        texture.SetPalette(MakeTintPalette(options.Color));
        GenerateTexture(texture, options.Smooth, p.WaveGain, p.RingFreq, ContrastOf(options.Contrast));
        WriteRenderedTexture(texture, options, p);
        // Standard output may be carrying the picture itself.
        std::fprintf(options.Output == "-" ? stderr : stdout, "wave-gain=%.9g ring-freq=%.9g\n", p.WaveGain, p.RingFreq);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora-render: %s\n", error.what());
        return 1;
    }
    return 0;
}
