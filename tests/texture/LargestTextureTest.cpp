// The largest texture, smoothed, against the literal oracle: every field value
// and every index. About a minute, so ctest runs it only when asked for the
// `long` label: ctest -L long.
#include <gtest/gtest.h>

#include <cstring>

#include "LiteralTexture.h"

using namespace velmora;

namespace {

TEST(LargestTexture, SmoothedAgreesWithOracleIndexForIndex)
{
    constexpr int Side = 10000;
    constexpr float Gain = 0.964537501f, Freq = 0.322214425f;  // what --seed 7 draws
    const TextureField fast = MakeTextureField(Side, Side, true, Gain, Freq);
    TextureField literal = literal::MakeTextureField(Side, Side, true, Gain, Freq);
    ASSERT_EQ(std::memcmp(fast.data(), literal.data(), fast.size() * sizeof(float)), 0);

    TextureBitmap program(Side, Side), oracle(Side, Side);
    MapFieldToIndices(fast, program, ContrastOf(20));
    literal::MapFieldToIndices(literal, oracle, ContrastOf(20));
    for (int i = 0; i < Side; ++i)
        ASSERT_EQ(std::memcmp(program.ScanLine(i), oracle.ScanLine(i), Side), 0) << "row " << i;
}

}  // namespace
