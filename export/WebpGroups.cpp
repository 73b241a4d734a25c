#include "WebpGroups.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace velmora::webp {
namespace {

constexpr int LargestBits = 9;  // as far as the format's three bits reach
constexpr int MostBlocks = 4096;  // counted, each in a tally of its own
constexpr int MostBlocksAGroup = 16;  // blocks a group at least, on average: fewer rarely pay for its codes
constexpr int Symbols = GreenSymbols + DistanceSymbols;  // green's, then the distances'

// A block's tokens as the symbols they take (green's, then the distances'
// after them) and how often, the commonest first; and its mean literal, by
// which blocks are first put in order.
struct Seen {
    std::vector<std::pair<int, double>> Symbols;
    double MeanLiteral = -1;
};

Seen SeenIn(const Tally& tally)
{
    Seen seen;
    std::uint64_t literals = 0;
    double sum = 0;
    for (int s = 0; s < GreenSymbols; ++s)
        if (const std::uint64_t count = tally.Green[s]) {
            seen.Symbols.push_back({s, count});
            if (s < 256)
                literals += count, sum += double(s) * count;
        }
    for (int s = 0; s < DistanceSymbols; ++s)
        if (tally.Distance[s])
            seen.Symbols.push_back({GreenSymbols + s, tally.Distance[s]});
    if (literals > 0)
        seen.MeanLiteral = sum / literals;
    std::stable_sort(seen.Symbols.begin(), seen.Symbols.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return seen;
}

// Turns how often a group's blocks take each symbol into what the symbol
// costs, in bits, under codes made for them, green's and the distances'
// apart: a symbol never seen costs as if seen half a time, for the code it
// would take. A group that lost all its blocks takes no more.
void SymbolCosts(std::span<double> counts)
{
    const double all = std::accumulate(counts.begin(), counts.end(), 0.0);
    const auto costs = [all](std::span<double> alphabet) {
        const double total = all > 0 ? std::log2(std::accumulate(alphabet.begin(), alphabet.end(), 0.0) + 0.5)
                                     : HUGE_VAL;
        for (double& c : alphabet)
            c = total - std::log2(c > 0 ? c : 0.5);
    };
    costs(counts.first(GreenSymbols));
    costs(counts.subspan(GreenSymbols));
}

// The tallies of each group's blocks, summed.
std::vector<Tally> Sums(const std::vector<Tally>& tallies, const std::vector<std::uint16_t>& group, int groups)
{
    std::vector<Tally> sums(groups);
    for (std::size_t b = 0; b < tallies.size(); ++b)
        sums[group[b]].Add(tallies[b]);
    return sums;
}

// The blocks in `groups` groups: first in runs of equal number by their
// mean literal, then, a few rounds or until none moves, each to the group
// whose codes take its tokens smallest; a block takes its left neighbour's
// group where that costs no more, which keeps the entropy image cheap. The
// groups left empty are dropped.
std::vector<std::uint16_t> Cluster(const std::vector<Seen>& seen, int groups, int& used)
{
    std::vector<std::size_t> order(seen.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return seen[a].MeanLiteral < seen[b].MeanLiteral; });
    std::vector<std::uint16_t> group(seen.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        group[order[k]] = static_cast<std::uint16_t>(k * groups / order.size());
    for (int round = 0, moved = 1; moved && round < 4; ++round) {
        moved = 0;
        std::vector<double> costs(std::size_t(groups) * Symbols, 0.0);
        for (std::size_t b = 0; b < seen.size(); ++b)
            for (const auto& [symbol, count] : seen[b].Symbols)
                costs[group[b] * Symbols + symbol] += count;
        for (int g = 0; g < groups; ++g)
            SymbolCosts(std::span(costs).subspan(std::size_t(g) * Symbols, Symbols));
        for (std::size_t b = 0; b < seen.size(); ++b) {
            // No more than `bound`: the commonest symbols first, a group
            // is given up once it costs more than the least so far.
            const auto cost = [&](int g, double bound) {
                double bits = 0;
                for (const auto& [symbol, count] : seen[b].Symbols)
                    if ((bits += costs[g * Symbols + symbol] * count) >= bound)
                        break;
                return bits;
            };
            int best = b > 0 ? group[b - 1] : group[b];
            double least = cost(best, HUGE_VAL);
            for (int g = 0; g < groups; ++g)
                if (const double bits = cost(g, least); bits < least)
                    best = g, least = bits;
            moved += best != group[b];
            group[b] = static_cast<std::uint16_t>(best);
        }
    }
    std::vector<int> renamed(groups, -1);
    used = 0;
    for (std::uint16_t& g : group) {
        if (renamed[g] < 0)
            renamed[g] = used++;
        g = static_cast<std::uint16_t>(renamed[g]);
    }
    return group;
}

// What the image takes with the blocks so grouped: each group's codes and
// tokens, and the entropy image.
std::uint64_t GroupedBits(const std::vector<Tally>& tallies, const Grouping& grouping)
{
    std::uint64_t bits = 0;
    for (const Tally& sum : Sums(tallies, grouping.Group, grouping.Groups))
        bits += GroupBits(sum);
    BitWriter image;
    PutGroupImage(image, grouping);
    return bits + image.BitCount();
}

}  // namespace

void PutGroupImage(BitWriter& bits, const Grouping& grouping)
{
    bits.Put(grouping.Grid.Bits - 2, 3);
    std::vector<std::uint32_t> image(grouping.Group.begin(), grouping.Group.end());
    for (std::uint32_t& pixel : image)
        pixel <<= 8;  // the group's number in green, and red above it
    PutSmallImage(bits, image, grouping.Grid.Columns);
}

Blocks CountedBlocks(int codedWidth, int height)
{
    int bits = 2;
    while (bits < LargestBits - 1 && Blocks::Of(bits, codedWidth).Count(height) > MostBlocks)
        ++bits;
    return Blocks::Of(bits, codedWidth);
}

Grouping GroupBlocks(const std::vector<Tally>& tallies, const Blocks& counted, int codedWidth, int height)
{
    Tally all;
    for (const Tally& tally : tallies)
        all.Add(tally);
    Grouping best{Blocks{}, {0}, 1};
    std::uint64_t least = GroupBits(all);
    for (int coarser = 0; coarser <= 2 && counted.Bits + coarser <= LargestBits; ++coarser) {
        const Blocks grid = Blocks::Of(counted.Bits + coarser, codedWidth);
        std::vector<Tally> coarse(coarser > 0 ? grid.Count(height) : 0);
        for (std::size_t b = 0; b < tallies.size() && coarser > 0; ++b) {
            const std::size_t row = b / counted.Columns, column = b % counted.Columns;
            coarse[(row >> coarser) * grid.Columns + (column >> coarser)].Add(tallies[b]);
        }
        const std::vector<Tally>& merged = coarser > 0 ? coarse : tallies;
        std::vector<Seen> seen;
        for (const Tally& tally : merged)
            seen.push_back(SeenIn(tally));
        // More groups until two in a row gain nothing.
        std::uint64_t levelLeast = UINT64_MAX;
        int worse = 0;
        for (const int groups : {2, 4, 8, 16, 32, 64, 128, 256}) {
            if (groups * MostBlocksAGroup > static_cast<int>(merged.size()) || worse == 2)
                break;
            Grouping grouping{grid, {}, 1};
            grouping.Group = Cluster(seen, groups, grouping.Groups);
            const std::uint64_t bits = GroupedBits(merged, grouping);
            worse = bits < levelLeast ? 0 : worse + 1;
            levelLeast = std::min(levelLeast, bits);
            if (bits < least)
                least = bits, best = std::move(grouping);
        }
    }
    return best;
}

}  // namespace velmora::webp
