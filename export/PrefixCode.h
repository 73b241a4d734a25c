#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace velmora {

// The code lengths of a prefix (Huffman) code for symbols seen `counts`
// times, none longer than `maxLength`; 0 for the symbols never seen. Where
// fewer than two were seen, the lowest unseen symbols count as seen once:
// a decoder builds only complete codes from their lengths.
std::vector<int> PrefixCodeLengths(std::span<const std::uint64_t> counts, int maxLength);

// The canonical code of each symbol, shorter codes first and symbols in
// order within a length, with its bits reversed for a stream that is
// filled from the least significant bit of each byte.
std::vector<std::uint32_t> CanonicalCodes(std::span<const int> lengths);

// A stream of bits, each byte filled from its least significant bit.
class BitWriter {
public:
    void Put(std::uint32_t bits, int count)
    {
        pending_ |= std::uint64_t{bits} << pendingBits_;
        pendingBits_ += count;
        while (pendingBits_ >= 8) {
            bytes_.push_back(static_cast<std::uint8_t>(pending_));
            pending_ >>= 8;
            pendingBits_ -= 8;
        }
    }
    // The bits so far, the last byte filled up with zeros.
    std::vector<std::uint8_t> Bytes() const
    {
        std::vector<std::uint8_t> bytes = bytes_;
        if (pendingBits_ > 0)
            bytes.push_back(static_cast<std::uint8_t>(pending_));
        return bytes;
    }
    std::uint64_t BitCount() const { return bytes_.size() * std::uint64_t{8} + pendingBits_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t pending_ = 0;
    int pendingBits_ = 0;
};

}  // namespace velmora
