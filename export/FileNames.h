#pragma once
#include <string>

#include "SaveTexture.h"

namespace velmora {

// The extension of a name: from the last "." after the last path delimiter
// ("\", ":" or "/"), dot included; empty when there is none.
std::string ExtractFileExt(const std::string& name);

// The name without its extension, followed by the new one.
std::string ChangeFileExt(const std::string& name, const std::string& extension);

// The name of a texture's dark twin beside it: "-dark" before the extension,
// which stays as it was, so that the format it decides does too
// ("bg.png" gives "bg-dark.png", "bg" "bg-dark").
std::string DarkTwinName(const std::string& name);

// Where and how a save dialog's choice is written: the entries 1 to 4 of the
// dialog's file-type list fix the extension and the format; any other entry
// keeps the name and lets its extension (compared byte for byte) decide.
struct TextureFileChoice {
    std::string Name;
    TextureFormat Format;
};

TextureFileChoice ChooseTextureFile(const std::string& fileName, int filterIndex);

// The format of a name by its extension alone, compared byte for byte: ".gif"
// GIF, ".jpg" and ".jpeg" JPEG, ".png" PNG, ".webp" lossless WebP; anything
// else (".GIF" included) a 24-bit BMP. A picture named .png gets a PNG,
// never a BMP under that name.
TextureFormat FormatByExtension(const std::string& name);

}  // namespace velmora
