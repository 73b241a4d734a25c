#pragma once
#include <cstdint>

#include "platform/Stream.h"

namespace velmora {

// Cuts the image data into sub-blocks: a length byte of 1 to 255, then the
// bytes. A full block goes out with one write as soon as it fills.
class TGIFWriter {
public:
    explicit TGIFWriter(TStream& target) : blockTarget_(&target) {}
    TGIFWriter(const TGIFWriter&) = delete;
    TGIFWriter& operator=(const TGIFWriter&) = delete;

    void WriteByte(std::uint8_t value)
    {
        blockDirty_ = true;
        blockBuffer_[blockFill_++] = value;
        if (blockFill_ == BlockSize)
            FlushBlock();
    }
    // Sends the block collected so far; the length byte is filled in here.
    void FlushBlock();
    // Sends the last, partly filled block, if any; never a block of length 0.
    void Close()
    {
        if (blockDirty_)
            FlushBlock();
    }

private:
    static constexpr int BlockSize = 256;

    TStream* blockTarget_;
    std::uint8_t blockBuffer_[BlockSize];
    int blockFill_ = 1;
    bool blockDirty_ = false;
};

}  // namespace velmora
