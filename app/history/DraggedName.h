#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "texture/TextureInputs.h"

namespace velmora {

// The name a texture dragged out of the preview is offered under, which says
// what it is: its seed and size, "velmora-12-400x400.png", when the seed that
// draws its parameters is known, otherwise its parameters and size,
// "velmora-0.6-0.11-400x400.png". A parameter is written as the shortest
// decimal that gives the float back, with a point in every locale; the name
// holds nothing a file system could refuse.
std::string DraggedTextureName(const TTextureInputs& inputs, std::optional<std::uint32_t> seed);

}  // namespace velmora
