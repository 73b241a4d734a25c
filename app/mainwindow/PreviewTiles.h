#pragma once
#include <vector>

#include <QRect>
#include <QSize>

namespace velmora {

// Where the preview draws the texture, each rectangle one whole copy of it.
// Tiled: rows of tiles from the top-left corner, one more row and column than
// fit whole, so the last ones are cut off at the edge (or lie wholly outside
// it when the size divides exactly). Centred: one copy at half the difference
// of the sizes, rounded toward zero, so a texture larger than the preview
// shows its middle.
std::vector<QRect> PreviewTiles(QSize preview, QSize texture, bool tiled);

// How many device pixels a side of one texture pixel takes on a screen of
// that scale: always a whole number, so that every texture pixel is drawn
// alike and the pattern keeps its shape; the nearest to the scale, and at a
// half (150 %) the smaller, where each pixel of the file is one of the
// screen, as an image viewer shows it at 100 %.
int PixelScale(double devicePixelRatio);

}  // namespace velmora
