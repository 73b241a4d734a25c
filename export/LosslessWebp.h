#pragma once
#include "platform/Progress.h"
#include "platform/Stream.h"
#include "texture/TextureBitmap.h"

namespace velmora {

// A lossless WebP of the texture made here, every pixel exact: the palette
// entries it uses as the colour table, packed 2, 4 or 8 to a coded pixel
// when there are 16 or fewer; the one spatial predictor, or none, that codes
// a sample of its rows smallest; literals and, where a sample finds that
// they pay, backward references to the pixels nearby, above or mirrored
// across the middle row; and one prefix code for them all or, where
// references pay, several groups of codes, each square block of the image
// taking the group made for the blocks whose tokens are most like its own.
// A texture of one colour takes a few dozen bytes. Its rows are coded on every core, in
// little more memory than the file itself. The bytes depend on the texture
// alone. At most 16384 pixels a side. With `progress` it counts two steps a
// row and stops at the next band of rows once cancelled, raising
// WorkCancelled.
void WriteLosslessWebp(const TextureBitmap& texture, TStream& stream, Progress* progress = nullptr);

// Entry points for the tests and benchmarks.
namespace detail {

// The same with the choices made by hand: one of the format's fourteen
// predictors, 14 for none at all, or -1 for the one the sample picks;
// backward references never (0), sought everywhere (1), or wherever the
// sample finds that they pay (-1); the pixels in each band of rows that is
// coded on its own; and whether blocks of the image may then take prefix
// codes of their own.
struct LosslessWebpLayout {
    int Predictor = -1;
    int BandPixels = 1 << 20;
    int References = -1;
    bool Grouped = true;
};
void WriteLosslessWebp(const TextureBitmap& texture, TStream& stream, const LosslessWebpLayout& layout,
                       Progress* progress = nullptr);

}  // namespace detail

}  // namespace velmora
