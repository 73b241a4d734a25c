#include "DarkVariant.h"

#include <cstdint>

namespace velmora {
namespace {

// Its own function, taking values: a byte written could alias anything the
// loop reads through a reference, which would keep the compiler from
// working on many bytes at a time.
void Shift(std::uint8_t* row, int count, std::uint8_t by)
{
    for (int j = 0; j < count; ++j)
        row[j] = static_cast<std::uint8_t>(row[j] + by);
}

}  // namespace

int LowestIndex(float Contrast)
{
    // As the generator maps its greatest value: 1 - c in extended precision,
    // narrowed to a float, then scaled and truncated.
    return static_cast<int>(255.0L * static_cast<float>(1.0L - Contrast));
}

void MakeDark(TextureBitmap& bitmap, float Contrast)
{
    // One thread: the pass is bound by memory, some 15 GB/s, and bands on
    // two cores came out no faster (6 to 8 ms for 10 000 x 10 000 either way).
    const auto lowest = static_cast<std::uint8_t>(LowestIndex(Contrast));
    for (int i = 0; i < bitmap.Height(); ++i)
        Shift(bitmap.ScanLine(i), bitmap.Width(), static_cast<std::uint8_t>(-lowest));
}

void MakeLight(TextureBitmap& bitmap, float Contrast)
{
    const auto lowest = static_cast<std::uint8_t>(LowestIndex(Contrast));
    for (int i = 0; i < bitmap.Height(); ++i)
        Shift(bitmap.ScanLine(i), bitmap.Width(), lowest);
}

}  // namespace velmora
