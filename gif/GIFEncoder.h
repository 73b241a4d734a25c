#pragma once
#include <cstdint>
#include <optional>

#include "gif/GIFException.h"
#include "gif/GIFWriter.h"
#include "platform/Progress.h"
#include "platform/Stream.h"

namespace velmora {

// Writes the image data of one image: the code-size byte, the codes packed
// lowest bit first into sub-blocks, and the block terminator. Subclasses
// decide which codes the pixels become.
class TGIFEncoder {
public:
    TGIFEncoder() = default;
    virtual ~TGIFEncoder() = default;
    TGIFEncoder(const TGIFEncoder&) = delete;
    TGIFEncoder& operator=(const TGIFEncoder&) = delete;

    // The pixels are one byte each, rows top first; every one must be below
    // colorCount. Rows read are counted in `progress` when given.
    void EncodeImage(TStream& stream, std::uint8_t bitsPerPixel, int width, int height, bool interlace,
                     const std::uint8_t* pixels, int colorCount, Progress* progress = nullptr);

protected:
    // Packs one code at the current width.
    virtual void EmitCode(int code)
    {
        // Bits above PendingBits are always 0, so the code goes straight on top.
        BitAccumulator |= static_cast<std::uint32_t>(code) << PendingBits;
        PendingBits += CodeWidth;
        while (PendingBits >= 8) {
            Blocks->WriteByte(static_cast<std::uint8_t>(BitAccumulator));
            BitAccumulator >>= 8;
            PendingBits -= 8;
        }
        if (code == EndValue) {
            while (PendingBits > 0) {
                Blocks->WriteByte(static_cast<std::uint8_t>(BitAccumulator));
                BitAccumulator >>= 8;
                PendingBits -= 8;
            }
        }
    }
    virtual void EmitClear()
    {
        ClearPending = true;
        EmitCode(ClearValue);
    }
    virtual void EncodePixels() = 0;

    // Steps to the next pixel in walking order; false after the last one.
    bool AdvancePixel()
    {
        if (--PixelsLeft > 0)
            return true;
        return InterlaceRows && NextInterlacedRow();
    }
    // Reads the pixel at NextPixel and steps past it.
    int ReadPixel()
    {
        const int pixel = *NextPixel++;
        if (pixel >= ColorCount)
            throw GIFException(sInvalidColor);
        return pixel;
    }
    static int MaxCodeForWidth(int width) { return (1 << width) - 1; }
    // Counts the rows read so far; cheap enough to ask after every code.
    void ReportRows()
    {
        if (!InterlaceRows && NextPixel >= NextRowEnd)
            ReportRowsRead();
    }

    TStream* OutStream = nullptr;
    int ColorCount = 0;
    std::uint8_t MinCodeSize = 0;
    int RowLength = 0;
    int RowCount = 0;
    bool InterlaceRows = false;
    const std::uint8_t* PixelStart = nullptr;
    std::optional<TGIFWriter> Blocks;
    std::uint32_t BitAccumulator = 0;
    int PendingBits = 0;
    bool ClearPending = false;
    int CodeWidth = 0;
    int StartCodeWidth = 0;
    int WidthLimit = 0;
    int ClearValue = 0;
    int EndValue = 0;
    int FirstFree = 0;
    const std::uint8_t* NextPixel = nullptr;
    // Pixels left in the row when interlaced, else in the whole image, which may exceed 31 bits.
    std::int64_t PixelsLeft = 0;
    int RowIndex = 0;
    int PassIndex = 0;

private:
    bool NextInterlacedRow();
    void ReportRowsRead();

    Progress* RowProgress = nullptr;
    int RowsReported = 0;
    // Rows in order are counted once the walk is past the end of the next
    // one, interlaced rows as each one ends.
    const std::uint8_t* NextRowEnd = nullptr;
};

}  // namespace velmora
