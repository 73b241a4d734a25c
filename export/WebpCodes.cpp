#include "WebpCodes.h"

#include <algorithm>

namespace velmora::webp {
namespace {

// The lengths of a normal code, each by a code of at most 7 bits a length.
void PutLengths(BitWriter& bits, const std::vector<int>& lengths)
{
    static constexpr int Order[19] = {17, 18, 0, 1, 2, 3, 4, 5, 16, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::vector<LengthToken> tokens = LengthTokens(lengths, true);
    std::array<std::uint64_t, 19> counts{};
    for (const LengthToken& token : tokens)
        ++counts[token.Symbol];
    std::vector<int> tokenLengths(19, 0);
    const auto used = std::count_if(counts.begin(), counts.end(), [](std::uint64_t c) { return c > 0; });
    if (used == 1)
        tokenLengths[std::find_if(counts.begin(), counts.end(), [](std::uint64_t c) { return c > 0; }) - counts.begin()] = 1;
    else
        tokenLengths = PrefixCodeLengths(counts, 7);
    const std::vector<std::uint32_t> tokenCodes = CanonicalCodes(tokenLengths);
    int written = 19;
    while (written > 4 && tokenLengths[Order[written - 1]] == 0)
        --written;
    bits.Put(0, 1);  // a normal code
    bits.Put(written - 4, 4);
    for (int k = 0; k < written; ++k)
        bits.Put(tokenLengths[Order[k]], 3);
    bits.Put(0, 1);  // as many lengths as the alphabet has symbols
    for (const LengthToken& token : tokens) {
        bits.Put(tokenCodes[token.Symbol], used == 1 ? 0 : tokenLengths[token.Symbol]);
        bits.Put(token.Extra, token.ExtraBits);
    }
}

}  // namespace

Code PutCode(BitWriter& bits, std::span<const std::uint32_t> counts, int alphabet)
{
    std::vector<std::uint64_t> all(alphabet, 0);
    std::copy(counts.begin(), counts.end(), all.begin());
    std::vector<int> seen;
    for (int s = 0; s < alphabet; ++s)
        if (all[s] > 0)
            seen.push_back(s);
    std::vector<int> lengths(alphabet, 0);
    if (seen.size() <= 2 && (seen.empty() || seen.back() < 256)) {
        const int first = seen.empty() ? 0 : seen[0];
        bits.Put(1, 1);
        bits.Put(seen.size() == 2, 1);
        bits.Put(first > 1, 1);  // the first symbol in 8 bits, or in 1
        bits.Put(first, first > 1 ? 8 : 1);
        if (seen.size() == 2) {
            bits.Put(seen[1], 8);
            lengths[seen[0]] = lengths[seen[1]] = 1;
        }
        return {lengths, CanonicalCodes(lengths)};
    }
    if (seen.size() == 1) {
        lengths[seen[0]] = 1;  // a tree of one leaf, which the decoder reads in no bits
        PutLengths(bits, lengths);
        return {std::vector<int>(alphabet, 0), std::vector<std::uint32_t>(alphabet, 0)};
    }
    lengths = PrefixCodeLengths(all, 15);
    PutLengths(bits, lengths);
    return {lengths, CanonicalCodes(lengths)};
}

namespace {

// A small image's pixels as literals, or, with `copies`, where three or
// more in a row repeat those above or the one to the left, as a copy of
// them (distance codes 1 and 2): the groups of the blocks come in wide
// patches, and the colour table of a ramp holds the same difference over
// and over. A literal's Code is its pixel's place.
std::vector<Reference> SmallImageTokens(const std::vector<std::uint32_t>& argb, int width, bool copies)
{
    std::vector<Reference> tokens;
    const int size = static_cast<int>(argb.size());
    for (int at = 0; at < size;) {
        Reference best{0, at};
        for (const auto& [code, distance] : {std::pair{1, width}, std::pair{2, 1}}) {
            int length = 0;
            while (copies && distance <= at && at + length < size && length < LongestCopy &&
                   argb[at + length] == argb[at + length - distance])
                ++length;
            if (length >= 3 && length > best.Length)
                best = {length, code};
        }
        tokens.push_back(best);
        at += std::max(best.Length, 1);
    }
    return tokens;
}

void PutSmallImageTokens(BitWriter& bits, const std::vector<std::uint32_t>& argb, const std::vector<Reference>& tokens)
{
    constexpr int Shifts[4] = {8, 16, 0, 24};  // green, red, blue, alpha
    std::array<std::uint32_t, GreenSymbols> green{};
    std::array<std::array<std::uint32_t, 256>, 3> others{};
    std::array<std::uint32_t, DistanceSymbols> distance{};
    for (const Reference& token : tokens)
        if (token.Length > 0) {
            ++green[256 + Prefix(token.Length).Symbol];
            ++distance[Prefix(token.Code).Symbol];
        } else {
            ++green[(argb[token.Code] >> Shifts[0]) & 0xFF];
            for (int c = 1; c < 4; ++c)
                ++others[c - 1][(argb[token.Code] >> Shifts[c]) & 0xFF];
        }
    bits.Put(0, 1);  // no colour cache
    Code codes[5];
    codes[0] = PutCode(bits, green, GreenSymbols);
    for (int c = 1; c < 4; ++c)
        codes[c] = PutCode(bits, others[c - 1], ChannelSymbols);
    codes[4] = PutCode(bits, distance, DistanceSymbols);
    const auto put = [&](const Code& code, int symbol) { bits.Put(code.Bits[symbol], code.Lengths[symbol]); };
    for (const Reference& token : tokens)
        if (token.Length > 0) {
            const Prefixed length = Prefix(token.Length), code = Prefix(token.Code);
            put(codes[0], 256 + length.Symbol);
            bits.Put(length.Extra, length.ExtraBits);
            put(codes[4], code.Symbol);
        } else {
            for (int c = 0; c < 4; ++c)
                put(codes[c], (argb[token.Code] >> Shifts[c]) & 0xFF);
        }
}

}  // namespace

// With copies or without, whichever is smaller: where literals take no bits
// at all, copies only add codes.
void PutSmallImage(BitWriter& bits, const std::vector<std::uint32_t>& argb, int width)
{
    BitWriter plain, copying;
    PutSmallImageTokens(plain, argb, SmallImageTokens(argb, width, false));
    PutSmallImageTokens(copying, argb, SmallImageTokens(argb, width, true));
    bits.Append(copying.BitCount() < plain.BitCount() ? copying : plain);
}

void Tally::Add(const Tally& other)
{
    for (int s = 0; s < GreenSymbols; ++s)
        Green[s] += other.Green[s];
    for (int s = 0; s < DistanceSymbols; ++s)
        Distance[s] += other.Distance[s];
    ExtraBits += other.ExtraBits;
    for (int c = 0; c < NearCodes; ++c)
        NearUses[c] += other.NearUses[c];
}

std::uint64_t Tally::Bits(const std::vector<int>& green, const std::vector<int>& distance) const
{
    std::uint64_t bits = ExtraBits;
    for (int s = 0; s < GreenSymbols; ++s)
        bits += std::uint64_t{Green[s]} * green[s];
    for (int s = 0; s < DistanceSymbols; ++s)
        bits += std::uint64_t{Distance[s]} * distance[s];
    return bits;
}

std::vector<int> DataLengths(std::span<const std::uint32_t> counts)
{
    if (std::count_if(counts.begin(), counts.end(), [](std::uint32_t c) { return c > 0; }) <= 1)
        return std::vector<int>(counts.size(), 0);
    return PrefixCodeLengths(std::vector<std::uint64_t>(counts.begin(), counts.end()), 15);
}

std::uint64_t EstimatedBits(const Tally& tally)
{
    return tally.Bits(DataLengths(tally.Green), DataLengths(tally.Distance));
}

std::uint64_t GroupBits(const Tally& tally)
{
    BitWriter codes;
    const Code green = PutCode(codes, tally.Green, GreenSymbols);
    for (int c = 0; c < 3; ++c)
        PutCode(codes, {}, ChannelSymbols);
    const Code distance = PutCode(codes, tally.Distance, DistanceSymbols);
    return codes.BitCount() + tally.Bits(green.Lengths, distance.Lengths);
}

}  // namespace velmora::webp
