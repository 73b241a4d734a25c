#include "PreviewTiles.h"

#include <algorithm>
#include <cmath>

namespace velmora {

std::vector<QRect> PreviewTiles(QSize preview, QSize texture, bool tiled)
{
    const int TW = texture.width();
    const int TH = texture.height();
    const int PW = preview.width();
    const int PH = preview.height();
    if (!tiled)
        return {QRect((PW - TW) / 2, (PH - TH) / 2, TW, TH)};

    std::vector<QRect> tiles;
    for (int r = 0; r < PH / TH + 1; ++r)
        for (int s = 0; s < PW / TW + 1; ++s)
            tiles.emplace_back(s * TW, r * TH, TW, TH);
    return tiles;
}

int PixelScale(double devicePixelRatio)
{
    return std::max(1, static_cast<int>(std::ceil(devicePixelRatio - 0.5)));
}

}  // namespace velmora
