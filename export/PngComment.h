#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace velmora {

// Why a PNG's Comment could not be read: the text says what was found.
class PngCommentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads `count` bytes at `offset` into `into`; false when the source ends
// before, or cannot be read.
using ReadAt = std::function<bool(std::uint64_t offset, void* into, std::size_t count)>;

// The text of the PNG's tEXt chunk "Comment", looked for among the chunks
// before the image data: only their headers and that chunk are read, however
// large the file. Throws PngCommentError when the source is no PNG, ends
// before the image data, or has no intact Comment there.
std::string ReadPngComment(const ReadAt& read);

}  // namespace velmora
