#pragma once
#include <string>

#include "platform/Stream.h"
#include "texture/TextureBitmap.h"

namespace velmora {

// An indexed PNG (colour type 3, 8 bits a pixel) with the 256-entry palette,
// rows top first, and `comment` as a tEXt chunk "Comment" unless it is empty.
// Nothing in it depends on the time or the machine: the same texture and
// comment always give the same bytes.
void WritePng(const TextureBitmap& texture, TStream& stream, const std::string& comment);

}  // namespace velmora
