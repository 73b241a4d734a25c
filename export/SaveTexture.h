#pragma once
#include <string>

#include "texture/TextureBitmap.h"

namespace velmora {

enum class TextureFormat { Bmp24, Bmp8 };

// Writes the texture to the named file in the given form.
void SaveTexture(const TextureBitmap& texture, TextureFormat format, const std::string& name);

}  // namespace velmora
