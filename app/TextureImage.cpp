#include "TextureImage.h"

namespace velmora {

QImage TextureImage(TextureBitmap& texture)
{
    if (texture.Empty())
        return {};
    QImage image(texture.ScanLine(0), texture.Width(), texture.Height(), static_cast<qsizetype>(texture.Stride()),
                 QImage::Format_Indexed8);
    QList<QRgb> colors;
    colors.reserve(256);
    for (const PaletteEntry& entry : texture.Palette())
        colors.append(qRgb(entry.Red, entry.Green, entry.Blue));
    image.setColorTable(colors);
    return image;
}

}  // namespace velmora
