#pragma once
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <vector>

// A row of residuals as a lossless WebP codes it: literals, and backward
// references that copy earlier pixels of the coded stream.
namespace velmora::webp {

// Green's alphabet: the 256 values, then the prefixes of 24 lengths. The
// distances have 40 prefixes.
inline constexpr int GreenSymbols = 256 + 24;
inline constexpr int DistanceSymbols = 40;
// The longest reference.
inline constexpr int LongestCopy = 4096;
// The distance codes: the first 120 for near neighbours, then each
// distance plus 120 as far as the prefixes reach.
inline constexpr int NearCodes = 120;
inline constexpr int FarthestCopy = (1 << 20) - NearCodes;

// A length or a distance code as the format stores it: a prefix symbol,
// then extra bits.
struct Prefixed {
    int Symbol, ExtraBits;
    std::uint32_t Extra;
};

inline Prefixed Prefix(std::uint32_t value)
{
    if (value <= 4)
        return {static_cast<int>(value) - 1, 0, 0};
    const std::uint32_t v = value - 1;
    const int extraBits = std::bit_width(v) - 2;
    return {2 * extraBits + 2 + static_cast<int>((v >> extraBits) & 1), extraBits, v & ((1u << extraBits) - 1)};
}

// What each symbol costs, in sixteenths of a bit: what the parse weighs a
// reference against the literals it would stand for.
struct Costs {
    std::array<std::uint32_t, GreenSymbols> Green{};
    std::array<std::uint32_t, DistanceSymbols> Distance{};

    // Each length's symbol and extra bits, once the green costs are set.
    std::array<std::uint32_t, LongestCopy + 1> Lengths{};

    void CostLengths()
    {
        for (int length = 1; length <= LongestCopy; ++length) {
            const Prefixed p = Prefix(length);
            Lengths[length] = Green[256 + p.Symbol] + 16 * p.ExtraBits;
        }
    }
    std::uint32_t DistanceCode(int code) const
    {
        const Prefixed p = Prefix(code);
        return Distance[p.Symbol] + 16 * p.ExtraBits;
    }
};

// A literal (Length 0) of residual Value, or a reference of Length pixels
// with distance code Value.
struct Token {
    int Length, Value;
};

// The cheapest tokens of one row after another under the given costs. For
// each pixel it finds the longest run of pixels from it on that match those
// of a near neighbour (one of the 120 short distance codes), of a mirrored
// row, or, where those run short, of an earlier place within the window
// where the next four pixels occurred before. The parse then runs from the
// row's end back, weighing at each pixel a literal against that run, whole
// or cut where the rest of the row costs least. A reference never runs past
// the row's end, so that every row is parsed alone: the same whichever row
// the parse starts from.
class Matcher {
public:
    // The rows above a row that its near neighbours reach.
    static constexpr int NearRows = 8;

    // Runs are sought from the neighbours of the short codes `sought` (code
    // 1 first), each of which takes a pass over the row.
    explicit Matcher(int width, const std::bitset<NearCodes>& sought = std::bitset<NearCodes>().set());

    // How many rows before a row its references reach.
    int History() const { return history_; }

    // Row y's tokens. Its rows before it within reach, as far as there are,
    // lie just before it in memory; `mirror` is a row of residuals further
    // back, copied from with distance code `mirrorCode`, or null.
    void Parse(const std::uint8_t* row, int y, const Costs& costs, const std::uint8_t* mirror, int mirrorCode,
               std::vector<Token>& tokens);

private:
    // The coded pixels before a row that its references reach beyond its
    // near neighbours, and how its places are hashed and searched: the most
    // recent `Depth` places of the next four pixels, where the runs found
    // so far end within `Enough` pixels.
    static constexpr int Window = 1 << 16, HashBits = 16, Hashed = 4, Depth = 64, Enough = 16;
    // How far from its end a run is taken whole without weighing.
    static constexpr int Deep = 512;

    // A run of pixels that match those a distance code back.
    struct Run {
        int Start, End, Code;
        std::uint32_t Cost;  // of the distance code
    };
    // The row being parsed.
    struct Row {
        const std::uint8_t* Pixels;
        std::int32_t Start, WindowStart;  // as places in the coded stream
        const Costs& Weights;
    };
    void FindRuns(const std::uint8_t* row, const std::uint8_t* from, int x, int endX, int code, std::uint32_t cost);
    Run FurtherFrom(const std::uint8_t* row, int x, Run best) const;
    void FindLongest(const Row& row);
    Run Search(const Row& row, int x) const;
    void Choose(const std::uint8_t* row, const Costs& costs, std::vector<Token>& tokens);
    void Restart(const std::uint8_t* row, int y);
    void Insert(const std::uint8_t* row, std::int32_t rowStart, int x);
    int CodeOf(std::int32_t distance) const;

    int width_, history_;
    int next_ = -1;                         // the row that follows the last one parsed
    std::vector<std::pair<int, int>> near_;  // distance and code of each neighbour
    std::vector<std::uint16_t> nearCodes_;  // by distance, its short code, or 0
    std::vector<std::int32_t> latest_;      // by hash, the last place with it
    std::vector<std::int32_t> earlier_;     // by place, the one before it with the same hash
    std::vector<Run> longest_;              // by pixel, the longest run under way; Start -1 for none
    // A place further back whose pixels a row may copy, aligned with the row.
    struct Source {
        const std::uint8_t* Pixels;  // the source of pixel FirstX
        int FirstX, Code;
        std::uint32_t Cost;
    };
    std::vector<Source> sources_;  // the neighbours beyond the nearest, and the mirrored row
    std::vector<std::uint32_t> rest_;       // the least the row costs from each pixel on
    std::vector<Token> best_;               // the token that starts that least
    std::vector<std::int32_t> cheapest_;    // pixels after the one weighed whose rest costs less than any before them
};

}  // namespace velmora::webp
