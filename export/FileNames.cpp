/*
 * Derives file names and picture formats from one another, by text alone and without touching the
 * disk. The other functions rest on one search for the extension, so they agree on where a name
 * ends.
 */
#include "FileNames.h"

namespace velmora {

std::string ExtractFileExt(const std::string& name)
{
    // Delimiters are searched for along with the dot, so a dot in a folder name doesn't count:
    // "a.b/c" stops at "/" and has no extension.
    const auto dot = name.find_last_of(".\\:/");
    return dot != std::string::npos && name[dot] == '.' ? name.substr(dot) : std::string();
}

std::string ChangeFileExt(const std::string& name, const std::string& extension)
{
    return name.substr(0, name.size() - ExtractFileExt(name).size()) + extension;
}

std::string DarkTwinName(const std::string& name)
{
    return ChangeFileExt(name, "-dark" + ExtractFileExt(name));
}

TextureFormat FormatByExtension(const std::string& name)
{
    static const struct {
        const char* Extension;
        TextureFormat Format;
    } known[] = {{".gif", TextureFormat::Gif},
                 {".jpg", TextureFormat::Jpeg},
                 {".jpeg", TextureFormat::Jpeg},
                 {".png", TextureFormat::Png},
                 {".webp", TextureFormat::Webp}};
    const std::string extension = ExtractFileExt(name);
    for (const auto& k : known)
        if (extension == k.Extension)
            return k.Format;
    return TextureFormat::Bmp24;
}

TextureFileChoice ChooseTextureFile(const std::string& fileName, int filterIndex)
{
    switch (filterIndex) {
    case 1: return {ChangeFileExt(fileName, ".bmp"), TextureFormat::Bmp24};
    // Both BMP entries give the same name, so the format has to travel with it: FormatByExtension
    // would read ".bmp" as 24-bit.
    case 2: return {ChangeFileExt(fileName, ".bmp"), TextureFormat::Bmp8};
    case 3:
        // A name in ".jpeg" already says JPEG and stays; "a.png" becomes "a.jpg".
        return {ExtractFileExt(fileName) == ".jpeg" ? fileName : ChangeFileExt(fileName, ".jpg"), TextureFormat::Jpeg};
    case 4: return {ChangeFileExt(fileName, ".gif"), TextureFormat::Gif};
    default: return {fileName, FormatByExtension(fileName)};
    }
}

}  // namespace velmora
