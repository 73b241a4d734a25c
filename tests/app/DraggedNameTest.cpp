// The names of textures dragged out of the preview, without a window.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/history/DraggedName.h"

using namespace velmora;

namespace {

struct Case {
    float WaveGain, RingFreq;
    int Width, Height;
    std::optional<std::uint32_t> Seed;
    std::string Name;
};

const Case Cases[] = {
    {0.5f, 0.25f, 400, 400, 12, "velmora-12-400x400.png"},
    {0.5f, 0.25f, 10000, 5, 4294967295u, "velmora-4294967295-10000x5.png"},
    {0.5f, 0.25f, 100, 100, 0, "velmora-0-100x100.png"},
    {0.6f, 0.11f, 400, 300, std::nullopt, "velmora-0.6-0.11-400x300.png"},
    // The shortest decimal that gives the float back: 131/32767 and 10983/32767 as Generate draws them.
    {static_cast<float>(131.0L / 32767.0L), static_cast<float>(10983.0L / 32767.0L), 100, 100, std::nullopt,
     "velmora-0.0039979247-0.33518478-100x100.png"},
    {1.0f, 2.0f, 5, 5, std::nullopt, "velmora-1-2-5x5.png"},
    {-0.5f, 1e-5f, 64, 48, std::nullopt, "velmora--0.5-1e-05-64x48.png"},
};

TEST(DraggedName, SaysWhatMadeTheTexture)
{
    for (const Case& c : Cases) {
        TTextureInputs inputs;
        inputs.WaveGain = c.WaveGain;
        inputs.RingFreq = c.RingFreq;
        inputs.Width = c.Width;
        inputs.Height = c.Height;
        EXPECT_EQ(DraggedTextureName(inputs, c.Seed), c.Name);
    }
}

// Contrast, smoothing and tint do not show in it.
TEST(DraggedName, OnlyTheSeedOrParametersAndTheSize)
{
    TTextureInputs inputs;
    const std::string plain = DraggedTextureName(inputs, std::nullopt);
    inputs.Contrast = 44;
    inputs.Smooth = false;
    inputs.Color = 0x336699;
    EXPECT_EQ(DraggedTextureName(inputs, std::nullopt), plain);
}

}  // namespace
