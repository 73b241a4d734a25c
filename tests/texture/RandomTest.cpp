#include <gtest/gtest.h>

#include "texture/Random.h"

using namespace velmora;

TEST(RandomGenerator, DrawsAfterSeedOne)
{
    // Seeding with 1 throws the first draw (346) away; these follow it.
    RandomGenerator random;
    random.Seed(1);
    for (int expected : {130, 10982, 1090, 11656, 7117, 17595})
        EXPECT_EQ(random.Draw(), expected);
}

TEST(RandomGenerator, GenerateTakesTwoParametersAndDiscardsAThirdDraw)
{
    RandomGenerator random;
    random.Seed(1);
    const TextureParameters p = DrawTextureParameters(random);
    EXPECT_EQ(p.WaveGain, static_cast<float>(131.0L / 32767.0L));
    EXPECT_EQ(p.RingFreq, static_cast<float>(10983.0L / 32767.0L));
    EXPECT_NEAR(p.WaveGain, 0.0039979, 1e-7);
    EXPECT_NEAR(p.RingFreq, 0.3351848, 1e-7);
    EXPECT_EQ(random.Draw(), 11656);  // 1090 went to the discarded draw
}

// Wherever a generator stands, a seed puts another one there: the renderer's
// --seed makes what the window's Generate drew.
TEST(RandomGenerator, ASeedPutsAnotherGeneratorWhereItStands)
{
    for (const std::uint32_t seed : {0u, 1u, 12u, 0x7FFFFFFFu, 0xFFFFFFFFu})
        for (const int drawn : {0, 1, 5, 1000}) {
            RandomGenerator random;
            random.Seed(seed);
            for (int k = 0; k < drawn; ++k)
                random.Draw();
            RandomGenerator other;
            other.Seed(random.SeedHere());
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(other.Draw(), random.Draw()) << seed << " after " << drawn;
        }
    RandomGenerator random;
    random.Seed(12);
    EXPECT_EQ(random.SeedHere(), 12u);
}

TEST(RandomGenerator, ParameterRange)
{
    EXPECT_EQ(TextureParameter(0), static_cast<float>(1.0L / 32767.0L));
    EXPECT_EQ(TextureParameter(32767), static_cast<float>(32768.0L / 32767.0L));
}
