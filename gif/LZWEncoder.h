#pragma once
#include <memory>

#include "gif/GIFEncoder.h"
#include "gif/HashTable.h"

namespace velmora {

// The LZW encoder: strings grow while the table knows them; the code width
// grows with the table up to 12 bits; a full table starts over with a clear code.
class TLZWEncoder final : public TGIFEncoder {
protected:
    void EmitCode(int code) override;
    void EmitClear() override;
    void EncodePixels() override;

private:
    // Code 4095 is never given out, so the width stops at 12 bits.
    static constexpr int LastCode = 4094;

    int MatchCode = 0;
    int NextFreeCode = 0;
    std::unique_ptr<THashTable> Strings;
};

}  // namespace velmora
