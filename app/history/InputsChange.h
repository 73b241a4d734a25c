#pragma once
#include <QString>

#include "texture/TextureInputs.h"

namespace velmora {

// What sets the texture `to` apart from `from`, in words for the status
// line: "colour #4080C0", "size 400 × 300, contrast 35"; the inputs that
// stayed are left out, and the parameters stand for a new pattern.
QString InputsChange(const TTextureInputs& from, const TTextureInputs& to);

// The texture in a few words: its parameters and size.
QString InputsSummary(const TTextureInputs& inputs);

}  // namespace velmora
