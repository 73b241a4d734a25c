#include "gif/LZWEncoder.h"

namespace velmora {

void TLZWEncoder::EmitCode(int code)
{
    TGIFEncoder::EmitCode(code);
    if (ClearPending) {
        CodeWidth = StartCodeWidth;
        WidthLimit = MaxCodeForWidth(CodeWidth);
        ClearPending = false;
    } else if (NextFreeCode > WidthLimit) {
        // Once at 12 bits the limit lies beyond every code, so the width stays.
        ++CodeWidth;
        WidthLimit = CodeWidth == 12 ? 4096 : MaxCodeForWidth(CodeWidth);
    }
}

void TLZWEncoder::EmitClear()
{
    TGIFEncoder::EmitClear();
    Strings->MarkAllEmpty();
    NextFreeCode = FirstFree;
}

void TLZWEncoder::EncodePixels()
{
    Strings = std::make_unique<THashTable>();
    THashTable& strings = *Strings;
    EmitClear();
    MatchCode = ReadPixel();
    while (AdvancePixel()) {
        const int pixel = ReadPixel();
        const auto key = static_cast<std::uint32_t>(MatchCode) << 8 | static_cast<std::uint32_t>(pixel);
        const int code = strings.FindCode(key);
        if (code >= 0) {
            MatchCode = code;
            continue;
        }
        EmitCode(MatchCode);
        ReportRows();
        MatchCode = pixel;
        // At small code sizes a probe sequence can fill before the table does;
        // that too is a full table.
        if (NextFreeCode <= LastCode && strings.StoreCode(key, NextFreeCode))
            ++NextFreeCode;
        else
            EmitClear();
    }
    EmitCode(MatchCode);
    Strings.reset();
}

}  // namespace velmora
