#pragma once
#include <string>

#include "platform/Progress.h"
#include "platform/Stream.h"
#include "texture/TextureBitmap.h"

namespace velmora {

// Windows BMP with the 40-byte info header, rows bottom first, each padded to
// whole 32-bit words. Both forms carry the 256-entry palette as colour table,
// so the pixels start at byte 1078 in both.
// Both report their rows to `progress` when given one. A file longer than its
// 32-bit size fields can say is refused before anything is written.
void WriteBmp8(const TextureBitmap& texture, TStream& stream, Progress* progress = nullptr);
void WriteBmp24(const TextureBitmap& texture, TStream& stream, Progress* progress = nullptr);

}  // namespace velmora
