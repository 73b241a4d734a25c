#include "SaveTexture.h"

#include "Bmp.h"

namespace velmora {

void SaveTexture(const TextureBitmap& texture, TextureFormat format, const std::string& name)
{
    TFileStream file(name);
    switch (format) {
    case TextureFormat::Bmp24: WriteBmp24(texture, file); break;
    case TextureFormat::Bmp8: WriteBmp8(texture, file); break;
    }
    file.Close();
}

}  // namespace velmora
