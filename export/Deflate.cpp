#include "Deflate.h"

#include <algorithm>
#include <array>
#include <vector>

#include "PrefixCode.h"

namespace velmora {
namespace {

// Short enough for the code to follow the texture down its rows, long
// enough that the code itself is a fraction of a percent of the block.
constexpr std::size_t BlockBytes = std::size_t{1} << 16;
// The most a block's code and the stored block after it take.
constexpr std::size_t BlockHeadBytes = 600;

constexpr int EndOfBlock = 256, LiteralAlphabet = 286, LongestCode = 15;
constexpr std::size_t ShortestRun = 3, LongestRun = 258;

// The symbol that codes a run of each length, and its extra bits.
struct RunCode {
    std::uint16_t Symbol;
    std::uint8_t ExtraBits, Extra;
};

constexpr std::array<RunCode, LongestRun + 1> RunCodes = [] {
    constexpr int Base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr int ExtraBits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    std::array<RunCode, LongestRun + 1> codes{};
    // 258 has a symbol of its own, the last, though the one before reaches it too.
    for (int c = 0; c < 29; ++c)
        for (int length = Base[c]; length < Base[c] + (1 << ExtraBits[c]) && length <= 258; ++length)
            codes[length] = {static_cast<std::uint16_t>(EndOfBlock + 1 + c), static_cast<std::uint8_t>(ExtraBits[c]),
                             static_cast<std::uint8_t>(length - Base[c])};
    return codes;
}();

// Calls literal(byte) and run(length) for the block's bytes in order.
template <typename Literal, typename Run>
void ForEachToken(std::span<const std::uint8_t> block, DeflateRuns runs, Literal literal, Run run)
{
    if (runs == DeflateRuns::Apart) {
        for (const std::uint8_t byte : block)
            literal(byte);
        return;
    }
    for (std::size_t i = 0; i < block.size();) {
        std::size_t length = 0;
        if (i > 0)
            while (length < LongestRun && i + length < block.size() && block[i + length] == block[i - 1])
                ++length;
        if (length >= ShortestRun) {
            run(length);
            i += length;
        } else {
            literal(block[i++]);
        }
    }
}

// One block with its own code: the code's lengths, coded in turn, then the
// tokens. Two distance codes of one bit each, the first for the distance of
// one byte that every run copies from, keep the distance code complete.
void PutBlock(BitPacker& bits, std::span<const std::uint8_t> block, DeflateRuns runs, bool final)
{
    std::array<std::uint64_t, LiteralAlphabet> counts{};
    counts[EndOfBlock] = 1;
    ForEachToken(
        block, runs, [&](std::uint8_t byte) { ++counts[byte]; }, [&](std::size_t length) { ++counts[RunCodes[length].Symbol]; });
    std::vector<int> lengths = PrefixCodeLengths(counts, LongestCode);
    const std::vector<std::uint32_t> codes = CanonicalCodes(lengths);
    std::size_t literalCodes = LiteralAlphabet;
    while (lengths[literalCodes - 1] == 0)
        --literalCodes;
    lengths.resize(literalCodes);
    lengths.insert(lengths.end(), {1, 1});

    const std::vector<LengthToken> tokens = LengthTokens(lengths);
    std::array<std::uint64_t, 19> tokenCounts{};
    for (const LengthToken& token : tokens)
        ++tokenCounts[token.Symbol];
    const std::vector<int> tokenLengths = PrefixCodeLengths(tokenCounts, 7);
    const std::vector<std::uint32_t> tokenCodes = CanonicalCodes(tokenLengths);
    static constexpr int Order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int written = 19;
    while (written > 4 && tokenLengths[Order[written - 1]] == 0)
        --written;

    bits.Put(final, 1);
    bits.Put(2, 2);  // a block with a code of its own
    bits.Put(static_cast<std::uint32_t>(literalCodes - 257), 5);
    bits.Put(2 - 1, 5);  // two distance codes
    bits.Put(written - 4, 4);
    for (int k = 0; k < written; ++k)
        bits.Put(tokenLengths[Order[k]], 3);
    for (const LengthToken& token : tokens) {
        bits.Put(tokenCodes[token.Symbol], tokenLengths[token.Symbol]);
        bits.Put(token.Extra, token.ExtraBits);
    }

    ForEachToken(
        block, runs, [&](std::uint8_t byte) { bits.Put(codes[byte], lengths[byte]); },
        [&](std::size_t length) {
            const RunCode run = RunCodes[length];
            bits.Put(codes[run.Symbol], lengths[run.Symbol]);
            bits.Put(run.Extra, run.ExtraBits);
            bits.Put(0, 1);  // the distance of one byte
        });
    bits.Put(codes[EndOfBlock], lengths[EndOfBlock]);
}

std::size_t BlockCount(std::size_t size) { return std::max<std::size_t>(1, (size + BlockBytes - 1) / BlockBytes); }

}  // namespace

// A literal costs at most 15 bits, a run of three or more at most 21.
std::size_t DeflateBound(std::size_t size) { return size / 8 * 15 + size % 8 * 2 + BlockCount(size) * BlockHeadBytes; }

std::size_t DeflateBytes(std::span<const std::uint8_t> data, DeflateRuns runs, bool last, std::uint8_t* out)
{
    BitPacker bits(out);
    const std::size_t blocks = BlockCount(data.size());
    for (std::size_t k = 0; k < blocks; ++k) {
        const std::size_t begin = k * BlockBytes;
        PutBlock(bits, data.subspan(begin, std::min(BlockBytes, data.size() - begin)), runs, last && k + 1 == blocks);
    }
    if (!last) {
        bits.Put(0, 3);  // a stored block, not the final one
        bits.PadToByte();
        bits.Put(0xFFFF0000u, 32);  // of no bytes
    }
    return static_cast<std::size_t>(bits.Finish() - out);
}

}  // namespace velmora
