#include "WebpTokens.h"

#include <algorithm>
#include <cstring>

namespace velmora::webp {
namespace {

// The neighbours of the short distance codes 1 to 120, as (columns to the
// left, rows up): the nearer, the smaller the code.
constexpr std::int8_t ShortCodes[NearCodes][2] = {
    {0, 1}, {1, 0}, {1, 1}, {-1, 1}, {0, 2}, {2, 0}, {1, 2}, {-1, 2}, {2, 1}, {-2, 1},
    {2, 2}, {-2, 2}, {0, 3}, {3, 0}, {1, 3}, {-1, 3}, {3, 1}, {-3, 1}, {2, 3}, {-2, 3},
    {3, 2}, {-3, 2}, {0, 4}, {4, 0}, {1, 4}, {-1, 4}, {4, 1}, {-4, 1}, {3, 3}, {-3, 3},
    {2, 4}, {-2, 4}, {4, 2}, {-4, 2}, {0, 5}, {3, 4}, {-3, 4}, {4, 3}, {-4, 3}, {5, 0},
    {1, 5}, {-1, 5}, {5, 1}, {-5, 1}, {2, 5}, {-2, 5}, {5, 2}, {-5, 2}, {4, 4}, {-4, 4},
    {3, 5}, {-3, 5}, {5, 3}, {-5, 3}, {0, 6}, {6, 0}, {1, 6}, {-1, 6}, {6, 1}, {-6, 1},
    {2, 6}, {-2, 6}, {6, 2}, {-6, 2}, {4, 5}, {-4, 5}, {5, 4}, {-5, 4}, {3, 6}, {-3, 6},
    {6, 3}, {-6, 3}, {0, 7}, {7, 0}, {1, 7}, {-1, 7}, {5, 5}, {-5, 5}, {7, 1}, {-7, 1},
    {4, 6}, {-4, 6}, {6, 4}, {-6, 4}, {2, 7}, {-2, 7}, {7, 2}, {-7, 2}, {3, 7}, {-3, 7},
    {7, 3}, {-7, 3}, {5, 6}, {-5, 6}, {6, 5}, {-6, 5}, {8, 0}, {4, 7}, {-4, 7}, {7, 4},
    {-7, 4}, {8, 1}, {8, 2}, {6, 6}, {-6, 6}, {8, 3}, {5, 7}, {-5, 7}, {7, 5}, {-7, 5},
    {8, 4}, {6, 7}, {-6, 7}, {7, 6}, {-7, 6}, {8, 5}, {7, 7}, {-7, 7}, {8, 6}, {8, 7},
};

// How many pixels from `a` on equal those from `b` on, `limit` at most.
int MatchLength(const std::uint8_t* a, const std::uint8_t* b, int limit)
{
    int n = 0;
    for (; n + 8 <= limit; n += 8) {
        std::uint64_t wordA, wordB;
        std::memcpy(&wordA, a + n, 8), std::memcpy(&wordB, b + n, 8);
        if (wordA != wordB)  // the first byte that differs
            return n + (std::endian::native == std::endian::little ? std::countr_zero(wordA ^ wordB)
                                                                   : std::countl_zero(wordA ^ wordB)) / 8;
    }
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

std::uint32_t HashOf(const std::uint8_t* pixels)
{
    std::uint32_t four;
    std::memcpy(&four, pixels, 4);
    return (four * 0x9E3779B1u) >> 16;
}

// Eight pixels as a word, the first in the lowest byte.
std::uint64_t Eight(const std::uint8_t* pixels)
{
    std::uint64_t word;
    std::memcpy(&word, pixels, 8);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// The high bit of each byte of the word that is 0.
std::uint64_t ZeroBytes(std::uint64_t v)
{
    constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7Fu;
    return ~(((v & Low7) + Low7) | v) & ~Low7;
}

}  // namespace

Matcher::Matcher(int width, const std::bitset<NearCodes>& sought)
    : width_(width), history_(std::max(NearRows, (Window + width - 1) / width)), nearCodes_(std::size_t(width) * 7 + 9, 0),
      latest_(std::size_t{1} << HashBits), earlier_(std::bit_ceil(std::size_t(width) * (history_ + 1))),
      longest_(width), rest_(width + 1), best_(width)
{
    for (int k = 0; k < NearCodes; ++k) {
        const int distance = ShortCodes[k][0] + ShortCodes[k][1] * width;
        if (distance < 1 || nearCodes_[distance] != 0)
            continue;  // the decoder reads it as a nearer one's
        nearCodes_[distance] = static_cast<std::uint16_t>(k + 1);
        if (sought[k])
            near_.push_back({distance, k + 1});
    }
}

void Matcher::Parse(const std::uint8_t* row, int y, const Costs& costs, const std::uint8_t* mirror, int mirrorCode,
                    std::vector<Token>& tokens)
{
    if (y != next_)
        Restart(row, y);
    next_ = y + 1;
    const int before = std::min(y, history_) * width_;  // the pixels before the row at hand
    std::fill(longest_.begin(), longest_.end(), Run{-1, 0, 0, 0});
    const auto find = [&](int code, int distance, int firstX, int endX) {
        firstX = std::max(firstX, distance - before);
        if (firstX < endX)
            FindRuns(row, row + (firstX - distance), firstX, endX, code, costs.DistanceCode(code));
    };
    // The two nearest neighbours, above and to the left, over the whole row;
    // the others only where those fall short.
    const std::size_t nearest = std::min<std::size_t>(2, near_.size());
    for (std::size_t k = 0; k < nearest; ++k)
        find(near_[k].second, near_[k].first, 0, width_);
    sources_.clear();
    for (std::size_t k = nearest; k < near_.size(); ++k)
        if (const int firstX = std::max(0, near_[k].first - before); firstX < width_)
            sources_.push_back({row + (firstX - near_[k].first), firstX, near_[k].second,
                                costs.DistanceCode(near_[k].second)});
    if (mirror)
        sources_.push_back({mirror, 0, mirrorCode, costs.DistanceCode(mirrorCode)});
    FindLongest({row, y * width_, y * width_ - before, costs});
    Choose(row, costs, tokens);
}

// The runs of two pixels or more where the row from `x` on matches the
// pixels from `from` on (`from` stands for pixel x), found eight pixels at a time, up to `endX` and on
// to the end of a run under way there; each one noted at its start where it
// goes furthest of those starting there, at the least cost among equals.
void Matcher::FindRuns(const std::uint8_t* row, const std::uint8_t* from, int x, int endX, int code, std::uint32_t cost)
{
    const int first = x;
    const auto source = [&](int at) { return from + (at - first); };
    int start = -1;
    const auto end = [&](int at) {
        Run& best = longest_[start];
        if (at - start >= 2 && (at > best.End || (at == best.End && cost < best.Cost)))
            best = {start, at, code, cost};
        start = -1;
    };
    const int last = std::min(width_, endX + 1024);
    for (; x + 8 <= last && (x < endX || start >= 0); x += 8) {
        const std::uint64_t same = ZeroBytes(Eight(row + x) ^ Eight(source(x)));
        if (same == (start < 0 ? 0 : 0x8080808080808080u))
            continue;  // no change: the commonest case by far
        // From one change between matching and not to the next.
        for (int byte = 0; byte < 8;) {
            const std::uint64_t ahead = (start < 0 ? same : ~same & 0x8080808080808080u) >> (8 * byte);
            if (ahead == 0)
                break;
            byte += std::countr_zero(ahead) / 8;
            if (start < 0)
                start = x + byte;
            else
                end(x + byte);
        }
    }
    for (; x < last && (x < endX || start >= 0); ++x)
        if (row[x] == *source(x))
            start = start < 0 ? x : start;
        else if (start >= 0)
            end(x);
    if (start >= 0)
        end(x);
}

// The run from pixel x of the other sources that goes further than `best`,
// or `best`. One must match where `best` ends before its whole length is
// measured.
Matcher::Run Matcher::FurtherFrom(const std::uint8_t* row, int x, Run best) const
{
    if (x + 1 >= width_)
        return best;
    if (best.End <= x)
        best = {-1, x, 0, 0};
    for (const Source& source : sources_) {
        if (x < source.FirstX)
            continue;
        const std::uint8_t* from = source.Pixels + (x - source.FirstX);  // pixel x's source
        if (row[x] != from[0] || row[x + 1] != from[1])
            continue;
        if (best.End > x + 2 && best.End < width_ && row[best.End] != from[best.End - x])
            continue;
        const int end = x + MatchLength(row + x, from, width_ - x);
        if (end > best.End || (end == best.End && source.Cost < best.Cost))
            best = {x, end, source.Code, source.Cost};
    }
    return best;
}

// For each pixel the run under way that goes furthest. A run that goes
// further than every one started before it outlasts them all, so the
// furthest so far is the one while it lasts. Each pixel's place is hashed
// once it is weighed.
void Matcher::FindLongest(const Row& r)
{
    Run furthest{-1, 0, 0, 0};
    const auto further = [&](const Run& run) {
        return run.Start >= 0 && (run.End > furthest.End || (run.End == furthest.End && run.Cost < furthest.Cost));
    };
    for (int x = 0; x < width_; ++x) {
        if (further(longest_[x]))
            furthest = longest_[x];
        // The other neighbours where the runs found so far end soon, and
        // where the row changes value: a contour that moves by a pixel or
        // two from row to row is followed furthest by a neighbour at that
        // slant, which often goes on far beyond the run under way.
        if (furthest.End - x < Enough || (x > 0 && r.Pixels[x] != r.Pixels[x - 1]))
            furthest = FurtherFrom(r.Pixels, x, furthest);
        // A far place must reach further by what its longer code costs,
        // taking a pixel for four bits.
        if (furthest.End - x < Enough)
            if (const Run found = Search(r, x);
                found.Start >= 0 && found.End > furthest.End + std::max<int>(0, int(found.Cost) - int(furthest.Cost)) / 64)
                furthest = found;
        longest_[x] = furthest.End > x ? furthest : Run{-1, 0, 0, 0};
        Insert(r.Pixels, r.Start, x);
    }
}

// The longest run from pixel x among the earlier places of its next four
// pixels, of the cheapest code among equals.
Matcher::Run Matcher::Search(const Row& r, int x) const
{
    Run best{-1, x, 0, 0};
    if (x + Hashed > width_)
        return best;
    const std::uint8_t* row = r.Pixels + x;
    for (std::int32_t place = latest_[HashOf(row)], depth = 0; place >= r.WindowStart && depth < Depth;
         place = earlier_[place & (earlier_.size() - 1)], ++depth) {
        const std::int32_t distance = r.Start + x - place;
        const int end = x + MatchLength(row, row - distance, width_ - x);
        if (end < best.End)
            continue;
        const int code = CodeOf(distance);
        const std::uint32_t cost = r.Weights.DistanceCode(code);
        if (end > best.End || cost < best.Cost)
            best = {x, end, code, cost};
    }
    return best;
}

// From the row's end back: the least each pixel on costs, by a literal or
// by its longest run, whole or cut where the rest costs least.
void Matcher::Choose(const std::uint8_t* row, const Costs& costs, std::vector<Token>& tokens)
{
    rest_[width_] = 0;
    cheapest_.clear();
    std::size_t beyond = 0;  // how many of the cheapest lie beyond the run's end
    for (int x = width_ - 1; x >= 0; --x) {
        // Deep within a long run, a pixel takes the run on as far as it
        // goes: a literal or a cut there gains next to nothing, and weighing
        // them at every pixel of a wide flat area costs most of the parse.
        if (const Run& run = longest_[x]; run.Start >= 0 && run.End - x > Deep && x > run.Start) {
            const int first = std::max(run.Start + 1, 0);
            for (; x >= first; --x) {
                const int end = std::min(run.End, x + LongestCopy);
                rest_[x] = run.Cost + costs.Lengths[end - x] + rest_[end];
                best_[x] = {end - x, run.Code};
            }
        }
        while (!cheapest_.empty() && rest_[cheapest_.back()] >= rest_[x + 1])
            cheapest_.pop_back();
        cheapest_.push_back(x + 1);
        rest_[x] = costs.Green[row[x]] + rest_[x + 1];
        best_[x] = {0, row[x]};
        const Run& run = longest_[x];
        if (run.Start < 0)
            continue;
        const auto weigh = [&](int end) {
            const std::uint32_t cost = run.Cost + costs.Lengths[end - x] + rest_[end];
            if (cost < rest_[x])
                rest_[x] = cost, best_[x] = {end - x, run.Code};
        };
        const int end = std::min(run.End, x + LongestCopy);
        weigh(end);
        // The pixels after x up to `end` that cost less from them on than
        // any before them; the last of those costs least. Those beyond
        // `end` lead the list and change little from one pixel to the next.
        beyond = std::min(beyond, cheapest_.size() - 1);
        while (beyond > 0 && cheapest_[beyond - 1] <= end)
            --beyond;
        while (cheapest_[beyond] > end)
            ++beyond;
        if (cheapest_[beyond] != end)
            weigh(cheapest_[beyond]);
    }
    tokens.clear();
    for (int x = 0; x < width_; x += std::max(best_[x].Length, 1))
        tokens.push_back(best_[x]);
}

// Forgets every place, then takes in those of the rows before row y that
// it may copy from.
void Matcher::Restart(const std::uint8_t* row, int y)
{
    std::fill(latest_.begin(), latest_.end(), -1);
    for (int before = std::min(y, history_); before > 0; --before)
        for (int x = 0; x < width_; ++x)
            Insert(row - std::size_t(before) * width_, (y - before) * width_, x);
}

// Hashes a pixel's place, unless its four pixels are those of the one
// before it: a run of one value is the near neighbours' to find, and would
// crowd out every other place of its hash.
void Matcher::Insert(const std::uint8_t* row, std::int32_t rowStart, int x)
{
    if (x + Hashed > width_ || (x > 0 && std::memcmp(row + x - 1, row + x, Hashed) == 0))
        return;
    std::int32_t& latest = latest_[HashOf(row + x)];
    earlier_[(rowStart + x) & (earlier_.size() - 1)] = latest;
    latest = rowStart + x;
}

int Matcher::CodeOf(std::int32_t distance) const
{
    const bool near = std::size_t(distance) < nearCodes_.size() && nearCodes_[distance] != 0;
    return near ? nearCodes_[distance] : distance + NearCodes;
}

}  // namespace velmora::webp
