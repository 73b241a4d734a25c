#pragma once
#include <cstdint>
#include <vector>

#include "WebpCodes.h"

// The entropy image of a lossless WebP: square blocks of coded pixels, each
// coded by one of several groups of prefix codes, so that areas of different
// values or runs each take codes of their own.
namespace velmora::webp {

// Blocks of 2^Bits coded pixels a side, `Columns` to a row of them. The
// widest cover any image in one block.
struct Blocks {
    int Bits = 14, Columns = 1;

    static Blocks Of(int bits, int codedWidth) { return {bits, ((codedWidth - 1) >> bits) + 1}; }
    // The first block of the row of blocks that holds coded row y.
    int RowStart(int y) const { return (y >> Bits) * Columns; }
    int Count(int height) const { return RowStart(height - 1) + Columns; }
};

// Which group of codes each block takes, and how many groups there are.
struct Grouping {
    Blocks Grid;
    std::vector<std::uint16_t> Group;  // by block
    int Groups = 1;

    // The group of block b of `counted`, blocks whose side divides the grid's.
    int GroupOf(std::size_t b, const Blocks& counted) const
    {
        const int coarser = Grid.Bits - counted.Bits;
        const std::size_t row = b / counted.Columns, column = b % counted.Columns;
        return Group[(row >> coarser) * Grid.Columns + (column >> coarser)];
    }
};

// The grouping that codes the tokens counted in each of the `counted`
// blocks of a coded image smallest, codes and entropy image included: one
// group for all, or blocks of the same size or 2 or 4 times the side
// grouped by what their tokens have in common.
Grouping GroupBlocks(const std::vector<Tally>& tallies, const Blocks& counted, int codedWidth, int height);

// The entropy image: the blocks' size, and each one's group.
void PutGroupImage(BitWriter& bits, const Grouping& grouping);

// The blocks counted for a coded image that may take several groups: the
// smallest whose number stays near a few thousand, a few hundred pixels each
// at least.
Blocks CountedBlocks(int codedWidth, int height);

}  // namespace velmora::webp
