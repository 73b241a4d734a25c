#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "texture/TextureInputs.h"

namespace velmora {

// Texture inputs kept on disk between runs (the history, the favourites):
// a short header, then 17 bytes for each texture, oldest first. Reading
// takes only what a texture can be made from: a record out of range is
// left out, and a file that is not one gives nothing.
std::vector<std::uint8_t> EncodeInputs(const std::vector<TTextureInputs>& textures);
std::vector<TTextureInputs> DecodeInputs(std::span<const std::uint8_t> bytes);

// The file written whole or not at all; read, the textures it holds, none
// when it is missing or not such a file.
void WriteInputsFile(const std::string& name, const std::vector<TTextureInputs>& textures);
std::vector<TTextureInputs> ReadInputsFile(const std::string& name);

}  // namespace velmora
