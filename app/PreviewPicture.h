#pragma once
#include <QImage>
#include <QPoint>
#include <QSize>

#include "texture/TextureBitmap.h"

class QPainter;

namespace velmora {

// A copy of the part of a texture that a preview no larger than the screen
// can show, tiled or centred: what the preview keeps drawing while the
// texture itself is being remade.
class TPreviewPicture {
public:
    TPreviewPicture(TextureBitmap& texture, bool tiled, QSize screen);

    // Draws the copy where the preview draws the texture.
    void Paint(QPainter& canvas, QSize preview) const;

private:
    bool tiled_;
    QSize textureSize_;
    QPoint origin_;  // where the copied part lies in the texture
    QImage part_;
};

}  // namespace velmora
