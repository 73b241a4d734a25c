#include "SaveTexture.h"

#include "Bmp.h"
#include "Jpeg.h"
#include "gif/GIFImage.h"

namespace velmora {

void SaveTexture(const TextureBitmap& texture, TextureFormat format, const std::string& name, Progress* progress)
{
    TFileStream file(name);
    if (progress)
        progress->AddToTotal(texture.Height());
    switch (format) {
    case TextureFormat::Bmp24: WriteBmp24(texture, file, progress); break;
    case TextureFormat::Bmp8: WriteBmp8(texture, file, progress); break;
    case TextureFormat::Jpeg: WriteJpeg(texture, file, progress); break;
    case TextureFormat::Gif: {
        TGIFImage gif;
        gif.RowProgress = progress;
        gif.Assign(texture);
        gif.SaveToStream(file);
        break;
    }
    }
    file.Close();
}

}  // namespace velmora
