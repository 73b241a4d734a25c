#pragma once
#include "platform/Progress.h"
#include "platform/Stream.h"
#include "texture/TextureBitmap.h"

namespace velmora {

// A baseline JFIF at quality 100 of the texture's colours, rows top first.
// Reports its rows to `progress` when given one.
void WriteJpeg(const TextureBitmap& texture, TStream& stream, Progress* progress = nullptr);

}  // namespace velmora
