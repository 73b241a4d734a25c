#include "gif/GIFWriter.h"

namespace velmora {

void TGIFWriter::FlushBlock()
{
    const int fill = blockFill_;
    // Emptied before the write, so a block that failed is not sent again.
    blockFill_ = 1;
    blockDirty_ = false;
    blockBuffer_[0] = static_cast<std::uint8_t>(fill - 1);
    blockTarget_->WriteBuffer(blockBuffer_, static_cast<std::size_t>(fill));
}

}  // namespace velmora
