#pragma once
#include "texture/Stream.h"
#include "texture/TextureBitmap.h"

namespace velmora {

// A baseline JFIF at quality 100 of the texture's colours, rows top first.
void WriteJpeg(const TextureBitmap& texture, TStream& stream);

}  // namespace velmora
