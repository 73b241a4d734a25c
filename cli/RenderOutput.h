#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "RenderOptions.h"
#include "texture/TextureBitmap.h"

namespace velmora {

// The form to write: --format when given, else the output name's extension,
// where the renderer also knows ".png" and ".webp" (exactly, as the others).
TextureFormat OutputFormat(const RenderOptions& options);

// The command line that makes the same texture again, output aside.
std::string ReproducingCommand(const RenderOptions& options, const TextureParameters& parameters);

// Writes the texture where the options say: "-" is standard output, any other
// name a file that is replaced only when written whole. A PNG carries the
// reproducing command as its comment. Returns how many bytes were written,
// and keeps a copy of them in `copy` when given one.
std::uint64_t WriteRenderedTexture(const TextureBitmap& texture, const RenderOptions& options,
                                   const TextureParameters& parameters, std::vector<std::uint8_t>* copy = nullptr);

}  // namespace velmora
