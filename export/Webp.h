#pragma once
#include "platform/Progress.h"
#include "platform/Stream.h"
#include "texture/TextureBitmap.h"

namespace velmora {

// The lossless encoder's effort, as its presets number it: 0 is the fastest,
// 9 the smallest. From 8 on it also tries spatial prediction over the palette,
// which the texture's ramp of colours favours: at 4000 x 4000 level 8 is a
// ninth smaller than 7 for under twice the time, and 9 takes seven times as
// long again to save a further 0.03 %.
inline constexpr int MaxWebpEffort = 9;
inline constexpr int DefaultWebpEffort = 8;

// A lossless WebP of the texture's colours, every pixel exact. Given
// `progress`, it reports the encoder's percentage there, and stops with
// WorkCancelled soon after the work is cancelled.
void WriteWebp(const TextureBitmap& texture, TStream& stream, int effort = DefaultWebpEffort,
               Progress* progress = nullptr);

}  // namespace velmora
