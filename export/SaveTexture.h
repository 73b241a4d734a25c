#pragma once
#include <string>

#include "platform/Progress.h"
#include "texture/TextureBitmap.h"

namespace velmora {

enum class TextureFormat { Bmp24, Bmp8, Jpeg, Gif };

// Writes the texture to the named file in the given form. The file is replaced
// only when it has been written whole; on any failure the earlier file stays.
// Reports the rows written to `progress` when given one.
void SaveTexture(const TextureBitmap& texture, TextureFormat format, const std::string& name,
                 Progress* progress = nullptr);

}  // namespace velmora
