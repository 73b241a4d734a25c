#include "PreviewPicture.h"

#include <QPainter>

#include "PreviewTiles.h"
#include "TextureImage.h"

namespace velmora {

// Tiles start at the texture's top-left corner. A centred texture shows its
// middle; a pixel more on each side covers the rounding of odd differences.
TPreviewPicture::TPreviewPicture(TextureBitmap& texture, bool tiled, QSize screen)
    : tiled_(tiled), textureSize_(texture.Width(), texture.Height())
{
    const QSize part = textureSize_.boundedTo(tiled ? screen : screen + QSize(2, 2));
    if (!tiled)
        origin_ = QPoint((textureSize_.width() - part.width()) / 2, (textureSize_.height() - part.height()) / 2);
    part_ = TextureImage(texture).copy(QRect(origin_, part));
}

void TPreviewPicture::Paint(QPainter& canvas, QSize preview) const
{
    if (part_.isNull())
        return;
    for (const QRect& tile : PreviewTiles(preview, textureSize_, tiled_))
        canvas.drawImage(tile.topLeft() + origin_, part_);
}

}  // namespace velmora
