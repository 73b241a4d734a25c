#pragma once
#include <optional>

#include "platform/Progress.h"
#include "platform/Stream.h"
#include "texture/TextureBitmap.h"

namespace velmora {

// libwebp's lossless presets, as --webp-effort numbers them: 0 is the
// fastest, 9 the smallest.
inline constexpr int MaxWebpEffort = 9;

// A lossless WebP of the texture's colours, every pixel exact. Without an
// effort the program's own encoder writes it, at every size: within 5 % of
// libwebp's preset 8 or smaller, flat and few-colour textures as much as
// smooth ones, in a fraction of a second and little more memory than the
// file, where libwebp takes minutes and gigabytes at the largest sizes;
// `progress` counts its work and can cancel it. With an effort, libwebp
// writes it with that preset.
void WriteWebp(const TextureBitmap& texture, TStream& stream, std::optional<int> effort = std::nullopt,
               Progress* progress = nullptr);

}  // namespace velmora
