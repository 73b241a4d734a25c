#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "PrefixCode.h"
#include "WebpTokens.h"

// The prefix codes of a lossless WebP as the file stores them, and the
// symbol counts they are made from.
namespace velmora::webp {

inline constexpr int ChannelSymbols = 256;

// A code as the data is written with it: each symbol's length and bits. A
// code of one symbol takes no bits at all.
struct Code {
    std::vector<int> Lengths;
    std::vector<std::uint32_t> Bits;
};

// Writes the prefix code for symbols seen `counts` times: one or two symbols
// below 256 as a simple code, any others by their lengths.
Code PutCode(BitWriter& bits, std::span<const std::uint32_t> counts, int alphabet);

// A backward reference; a length of 0 stands for a literal.
struct Reference {
    int Length = 0, Code = 0;
};

// A small image `width` pixels wide as the colour table, the predictors and
// the prefix code groups of the blocks are stored: no colour cache, the five
// prefix codes, then its pixels.
void PutSmallImage(BitWriter& bits, const std::vector<std::uint32_t>& argb, int width);

// The symbols of the green and distance codes that tokens take, and their
// extra bits. Red, blue and alpha are 0 throughout and cost nothing. An
// image has fewer tokens than 2^32, and each block of it a tally.
struct Tally {
    std::array<std::uint32_t, GreenSymbols> Green{};
    std::array<std::uint32_t, DistanceSymbols> Distance{};
    std::uint64_t ExtraBits = 0;
    std::array<std::uint32_t, NearCodes> NearUses{};  // by short code less 1

    void Literal(std::uint8_t value) { ++Green[value]; }
    void Literals(const std::uint8_t* values, int count)
    {
        for (int k = 0; k < count; ++k)
            ++Green[values[k]];
    }
    void Copy(int length, int code) { Count({length, code}, 1); }
    void Drop(const Reference& reference) { Count(reference, -1); }
    void Add(const Tally& other);
    std::uint64_t Bits(const std::vector<int>& green, const std::vector<int>& distance) const;

private:
    void Count(const Reference& reference, int step)
    {
        const Prefixed length = Prefix(reference.Length), distance = Prefix(reference.Code);
        Green[256 + length.Symbol] += step;
        if (reference.Code <= NearCodes)
            NearUses[reference.Code - 1] += step;
        Distance[distance.Symbol] += step;
        ExtraBits += step * (length.ExtraBits + distance.ExtraBits);
    }
};

// The lengths of a code for symbols seen `counts` times as the data takes
// them: none for a code of one symbol.
std::vector<int> DataLengths(std::span<const std::uint32_t> counts);

// What the tokens would take under codes made for them alone.
std::uint64_t EstimatedBits(const Tally& tally);

// What a group of codes made for the tally takes: its five codes, and the
// tokens in them.
std::uint64_t GroupBits(const Tally& tally);

}  // namespace velmora::webp
