#pragma once
#include "texture/GenerateTexture.h"
#include "texture/TextureField.h"

namespace velmora::bench {

// The in-place smoothing of a whole field, row after row, as a render must
// do it on one thread: the floor under every smoothed render.
inline Extremes SmoothEveryRow(TextureField& field, int width, int height)
{
    Extremes extremes;
    for (int i = 0; i < height; ++i)
        SmoothRow(field.data(), width, height, i, extremes);
    return extremes;
}

}  // namespace velmora::bench
