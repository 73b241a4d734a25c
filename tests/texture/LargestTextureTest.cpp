// The largest texture, smoothed, against the literal oracle: every field value
// and every index. About a minute, so ctest runs it only when asked for the
// `long` label: ctest -L long.
#include <gtest/gtest.h>

#include "LiteralComparison.h"

using namespace velmora;

namespace {

TEST(LargestTexture, SmoothedAgreesWithOracleIndexForIndex)
{
    constexpr float Gain = 0.964537501f, Freq = 0.322214425f;  // what --seed 7 draws
    EXPECT_TRUE(literal::MatchesProgram(10000, 10000, true, Gain, Freq, ContrastOf(20)));
}

}  // namespace
