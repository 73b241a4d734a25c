#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmora {

// How DeflateBytes codes its bytes: each one by itself, or also every run of
// 3 to 258 bytes equal to the byte before it as a copy of that byte. Palette
// indices of a texture are close to noise, where a search for longer matches
// costs time and finds next to nothing; runs pay only in flat textures.
enum class DeflateRuns : bool { Apart, Copied };

// The most bytes DeflateBytes writes for `size` bytes.
std::size_t DeflateBound(std::size_t size);

// Raw deflate data (RFC 1951) for `data` at `out`, which holds
// DeflateBound(data.size()) bytes; returns how many it wrote. Each block of
// the data has a prefix code made for it. With `last` the final block ends
// the stream; without, an empty stored block ends it at a byte border, as a
// sync flush does, so that the blocks of another call may follow it and the
// two read as one stream.
std::size_t DeflateBytes(std::span<const std::uint8_t> data, DeflateRuns runs, bool last, std::uint8_t* out);

}  // namespace velmora
