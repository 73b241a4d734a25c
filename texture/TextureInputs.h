#pragma once
#include "texture/TintPalette.h"

namespace velmora {

// Everything a texture is made from: the two parameters, the size, the
// contrast slider's position, the smoothing switch, the tint, and whether it
// is the dark twin (MakeDark) of the texture those make.
struct TTextureInputs {
    float WaveGain = 0;
    float RingFreq = 0;
    int Width = 100;
    int Height = 100;
    int Contrast = 20;
    bool Smooth = true;
    TColor Color = clAqua;
    bool Dark = false;
    bool operator==(const TTextureInputs&) const = default;
};

}  // namespace velmora
