#pragma once
#include "platform/Progress.h"
#include "platform/Stream.h"
#include "texture/TextureBitmap.h"

namespace velmora {

// A baseline JFIF of the texture's colours, rows top first, at quality 100
// unless told otherwise (1 to 100). Reports its rows to `progress` when given one.
void WriteJpeg(const TextureBitmap& texture, TStream& stream, Progress* progress = nullptr, int quality = 100);

}  // namespace velmora
