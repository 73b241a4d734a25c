#include "gif/GIFEncoder.h"

#include <algorithm>

namespace velmora {

void TGIFEncoder::EncodeImage(TStream& stream, std::uint8_t bitsPerPixel, int width, int height, bool interlace,
                              const std::uint8_t* pixels, int colorCount, Progress* progress)
{
    ColorCount = colorCount;
    OutStream = &stream;
    RowLength = width;
    RowCount = height;
    InterlaceRows = interlace;
    PixelStart = pixels;
    // Decoders need room for the clear and end codes beside the colours.
    MinCodeSize = std::max<std::uint8_t>(bitsPerPixel, 2);
    StartCodeWidth = MinCodeSize + 1;
    OutStream->WriteBuffer(&MinCodeSize, 1);

    CodeWidth = StartCodeWidth;
    WidthLimit = MaxCodeForWidth(CodeWidth);
    ClearValue = 1 << MinCodeSize;
    EndValue = ClearValue + 1;
    FirstFree = ClearValue + 2;
    BitAccumulator = 0;
    PendingBits = 0;
    ClearPending = false;
    PixelsLeft = interlace ? std::int64_t{width} : std::int64_t{width} * height;
    RowIndex = 0;
    PassIndex = 0;
    NextPixel = PixelStart;
    RowProgress = progress;
    RowsReported = 0;
    NextRowEnd = PixelStart + width;

    Blocks.emplace(stream);
    try {
        if (pixels && width > 0 && height > 0)
            EncodePixels();
        EmitCode(EndValue);
    } catch (...) {
        // What was packed still goes out; the terminator does not.
        Blocks->Close();
        Blocks.reset();
        throw;
    }
    Blocks->Close();
    Blocks.reset();
    if (RowProgress)
        RowProgress->Advance(RowCount - RowsReported);
    const std::uint8_t terminator = 0;
    OutStream->WriteBuffer(&terminator, 1);
}

void TGIFEncoder::ReportRowsRead()
{
    const auto rows = static_cast<int>((NextPixel - PixelStart) / RowLength);
    if (RowProgress)
        RowProgress->Advance(rows - RowsReported);
    RowsReported = rows;
    NextRowEnd = PixelStart + static_cast<std::size_t>(rows + 1) * RowLength;
}

bool TGIFEncoder::NextInterlacedRow()
{
    if (RowProgress)
        RowProgress->Advance();
    ++RowsReported;
    static constexpr int PassStart[4] = {0, 4, 2, 1};
    static constexpr int PassStep[4] = {8, 8, 4, 2};
    RowIndex += PassStep[PassIndex];
    while (RowIndex >= RowCount) {
        if (++PassIndex > 3)
            return false;
        RowIndex = PassStart[PassIndex];
    }
    NextPixel = PixelStart + static_cast<std::size_t>(RowIndex) * RowLength;
    PixelsLeft = RowLength;
    return true;
}

}  // namespace velmora
