#include "PngComment.h"

#include <cstring>
#include <vector>

#include <zlib.h>

namespace velmora {
namespace {

constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Writers put their text before the image data in a handful of chunks; a
// source that goes on longer is not what the program wrote.
constexpr int MostChunksBeforeImage = 1000;
// A command line is a few hundred bytes.
constexpr std::uint32_t LongestText = 1 << 16;

std::uint32_t BigEndian(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

}  // namespace

std::string ReadPngComment(const ReadAt& read)
{
    std::uint8_t signature[8];
    if (!read(0, signature, sizeof signature) || std::memcmp(signature, Signature, sizeof signature) != 0)
        throw PngCommentError("it is not a PNG file");
    std::uint64_t offset = sizeof signature;
    for (int chunk = 0; chunk < MostChunksBeforeImage; ++chunk) {
        std::uint8_t header[8];
        if (!read(offset, header, sizeof header))
            throw PngCommentError("it ends before its image data");
        const std::uint32_t length = BigEndian(header);
        const char* const type = reinterpret_cast<const char*>(header + 4);
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            break;
        static constexpr char Keyword[] = "Comment";  // with its terminating zero
        if (std::memcmp(type, "tEXt", 4) == 0 && length >= sizeof Keyword && length <= LongestText) {
            // The type, the data and the checksum, which covers the first two.
            std::vector<std::uint8_t> body(4 + length + 4);
            if (!read(offset + 4, body.data(), body.size()))
                throw PngCommentError("it ends before its image data");
            const std::uint8_t* const data = body.data() + 4;
            if (std::memcmp(data, Keyword, sizeof Keyword) == 0) {
                if (crc32(0, body.data(), 4 + length) != BigEndian(data + length))
                    throw PngCommentError("its Comment is damaged");
                return std::string(reinterpret_cast<const char*>(data) + sizeof Keyword, length - sizeof Keyword);
            }
        }
        offset += 12 + std::uint64_t{length};
    }
    throw PngCommentError("it has no Comment before its image data");
}

}  // namespace velmora
