/*
 * Builds the CSS background rule for a texture, which either names an image file or carries its
 * bytes. Both public builders end in the same helper and differ only in the URL they hand it: a
 * percent-encoded file name, or a MIME type followed by Base64 text.
 */
#include "CssRule.h"

#include "WebColors.h"

namespace velmora {
namespace {

std::string Rule(TColor fallback, const std::string& url)
{
    // The URL goes between the quotes unescaped, so it must hold no quote or backslash: UrlSegment
    // turns both into %XX, and the data: form has neither.
    return "background: " + WebColor(fallback) + " url(\"" + url + "\") repeat;";
}

// A name as one segment of a URL path: only letters, digits and "-._~" stay.
std::string UrlSegment(const std::string& name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string url;
    // Unsigned, so that a byte beyond ASCII gives an index of 0 to 15 below: 0xE9 becomes %E9.
    for (const unsigned char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain)
            url += static_cast<char>(c);
        else
            url += {'%', hex[c >> 4], hex[c & 15]};
    }
    return url;
}

}  // namespace

const char* MimeType(TextureFormat format)
{
    switch (format) {
    case TextureFormat::Png: return "image/png";
    case TextureFormat::Webp: return "image/webp";
    case TextureFormat::Jpeg: return "image/jpeg";
    case TextureFormat::Gif: return "image/gif";
    case TextureFormat::Bmp24:
    case TextureFormat::Bmp8: break;
    }
    return "image/bmp";
}

std::string Base64(std::span<const std::uint8_t> bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Absent bytes count as 0 and their digits become "=": the single byte 0x4D gives
        // 0x4D0000, digits 19 and 16, so "TQ==".
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16 | (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                    (left > 2 ? bytes[i + 2] : 0);
        text += digits[group >> 18];
        text += digits[group >> 12 & 63];
        text += left > 1 ? digits[group >> 6 & 63] : '=';
        text += left > 2 ? digits[group & 63] : '=';
    }
    return text;
}

std::string CssRule(TColor fallback, const std::string& fileName)
{
    // Without a "/" the search gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    return Rule(fallback, UrlSegment(fileName.substr(fileName.find_last_of('/') + 1)));
}

std::string CssDataRule(TColor fallback, TextureFormat format, std::span<const std::uint8_t> bytes)
{
    return Rule(fallback, std::string("data:") + MimeType(format) + ";base64," + Base64(bytes));
}

}  // namespace velmora
