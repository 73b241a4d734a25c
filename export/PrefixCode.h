#pragma once
#include <cstdint>
#include <cstring>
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

// A code's lengths as both deflate and lossless WebP store them, each by a
// second code: 0 to 15 as themselves, 17 and 18 for runs of 3 to 10 and 11
// to 138 zeros, with that many extra bits. With `repeats`, 16 also stands for
// 3 to 6 more of the length just written: only after a length other than 0,
// where deflate and WebP read it alike.
struct LengthToken {
    int Symbol, ExtraBits, Extra;
};
std::vector<LengthToken> LengthTokens(std::span<const int> lengths, bool repeats = false);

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
    // Another writer's bits after these.
    void Append(const BitWriter& other)
    {
        for (const std::uint8_t byte : other.bytes_)
            Put(byte, 8);
        Put(static_cast<std::uint32_t>(other.pending_), other.pendingBits_);
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t pending_ = 0;
    int pendingBits_ = 0;
};

// The same, for the millions of codes of an image: into memory the caller
// has sized, four bytes at a time. `bitsBefore` bits of the first byte are
// left to whoever writes them.
class BitPacker {
public:
    explicit BitPacker(std::uint8_t* out, int bitsBefore = 0) : out_(out), pendingBits_(bitsBefore) {}

    // At most 32 bits at a time.
    void Put(std::uint32_t bits, int count)
    {
        pending_ |= std::uint64_t{bits} << pendingBits_;
        pendingBits_ += count;
        if (pendingBits_ >= 32) {
            const std::uint8_t word[4] = {static_cast<std::uint8_t>(pending_), static_cast<std::uint8_t>(pending_ >> 8),
                                          static_cast<std::uint8_t>(pending_ >> 16),
                                          static_cast<std::uint8_t>(pending_ >> 24)};
            std::memcpy(out_, word, 4);
            out_ += 4;
            pending_ >>= 32;
            pendingBits_ -= 32;
        }
    }
    // Zeros up to the next byte border.
    void PadToByte() { Put(0, (8 - pendingBits_ % 8) % 8); }
    // Writes out the bits left, the last byte filled up with zeros; returns
    // the end of what was written.
    std::uint8_t* Finish()
    {
        for (; pendingBits_ > 0; pendingBits_ -= 8, pending_ >>= 8)
            *out_++ = static_cast<std::uint8_t>(pending_);
        pendingBits_ = 0;
        return out_;
    }

private:
    std::uint8_t* out_;
    std::uint64_t pending_ = 0;
    int pendingBits_;
};

}  // namespace velmora
