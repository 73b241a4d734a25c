#include "SaveTexture.h"

#include "Bmp.h"
#include "Jpeg.h"
#include "gif/GIFImage.h"

namespace velmora {

void SaveTexture(const TextureBitmap& texture, TextureFormat format, const std::string& name)
{
    TFileStream file(name);
    switch (format) {
    case TextureFormat::Bmp24: WriteBmp24(texture, file); break;
    case TextureFormat::Bmp8: WriteBmp8(texture, file); break;
    case TextureFormat::Jpeg: WriteJpeg(texture, file); break;
    case TextureFormat::Gif: {
        TGIFImage gif;
        gif.Assign(texture);
        gif.SaveToStream(file);
        break;
    }
    }
    file.Close();
}

}  // namespace velmora
