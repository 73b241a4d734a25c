// The program's generator against the literal one-thread oracle: every field
// value and every index must agree exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <utility>

#include "LiteralComparison.h"
#include "texture/ExtendedSine.h"
#include "texture/FastSine.h"
#include "texture/Random.h"
#include "texture/TextureField.h"

using namespace velmora;

namespace {

struct SweepCase {
    int width, height;
};

class AgreesWithOracle : public testing::TestWithParam<SweepCase> {};

TEST_P(AgreesWithOracle, FieldAndIndicesBitForBit)
{
    const auto [w, h] = GetParam();
    RandomGenerator random;
    random.Seed(static_cast<std::uint32_t>(w * 10007 + h));
    for (bool smooth : {false, true}) {
        const TextureParameters p = DrawTextureParameters(random);
        const float contrast = ContrastOf(10 + random.Draw() % 41);
        EXPECT_TRUE(literal::MatchesProgram(w, h, smooth, p.WaveGain, p.RingFreq, contrast))
            << (smooth ? "smooth" : "plain") << " a=" << p.WaveGain << " b=" << p.RingFreq << " c=" << contrast;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AgreesWithOracle,
                         testing::Values(SweepCase{5, 5}, SweepCase{6, 6}, SweepCase{5, 6}, SweepCase{7, 12},
                                         SweepCase{13, 8}, SweepCase{64, 64}, SweepCase{99, 100},
                                         SweepCase{100, 100}, SweepCase{257, 31}, SweepCase{5, 1500},
                                         SweepCase{1500, 7}, SweepCase{500, 499}, SweepCase{1024, 768},
                                         SweepCase{1500, 1500}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Parameters far from the ones the program draws, as the renderer accepts
// them: a field so flat that its range is a few floats apart, huge arguments,
// the least positive float.
struct ExtremeCase {
    const char* name;
    int width, height;
    float waveGain, ringFreq;
};

class ExtremeParametersAgreeWithOracle : public testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeParametersAgreeWithOracle, FieldAndIndicesBitForBit)
{
    const auto [name, w, h, a, b] = GetParam();
    for (bool smooth : {false, true})
        for (int position : {10, 20, 50})
            EXPECT_TRUE(literal::MatchesProgram(w, h, smooth, a, b, ContrastOf(position)))
                << (smooth ? "smooth" : "plain") << ", contrast " << position;
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, ExtremeParametersAgreeWithOracle,
    testing::Values(ExtremeCase{"Flat5x5", 5, 5, 1e-21f, 1e-21f}, ExtremeCase{"Flat64x48", 64, 48, 1e-21f, 1e-21f},
                    ExtremeCase{"NearlyFlat", 31, 40, 1e-19f, 1e-20f}, ExtremeCase{"TinyGain", 20, 20, 1e-30f, 1e-10f},
                    ExtremeCase{"LeastGain", 37, 23, 1e-45f, 0.5f}, ExtremeCase{"LeastFrequency", 37, 23, 0.5f, 1e-45f},
                    ExtremeCase{"HugeBoth", 37, 23, 3e38f, 3e38f}, ExtremeCase{"HugeFrequency", 37, 23, 0.7f, 3e38f},
                    ExtremeCase{"HugeGain", 37, 23, 3e38f, 0.2f}, ExtremeCase{"SmallBoth", 50, 50, 1e-8f, 1e-8f}),
    [](const auto& info) { return std::string(info.param.name); });

// Large enough for the generator to map bands of rows on other threads while
// it still smooths; these parameters (what seeds 3 and 11 draw) reach their
// extremes only some three quarters down the field, so the bands mapped
// before that must be mapped again.
TEST(LateExtremes, BandsMappedBeforeThemAreMappedAgain)
{
    for (const auto& [gain, freq] : {std::pair{0.990874946f, 0.997558534f}, std::pair{0.938230515f, 0.64693135f}})
        EXPECT_TRUE(literal::MatchesProgram(2000, 2000, true, gain, freq, ContrastOf(20))) << gain << ", " << freq;
}

TEST(ExtendedSine, WithinTwoUnitsOfTheRuntimeSine)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<float> gain(0.0f, 1.00004f);
    std::uniform_int_distribution<std::uint64_t> quarters(0, 200000000);
    for (int n = 0; n < 300000; ++n) {
        // Squared distances in quarters times a parameter, as the texture makes them.
        const double x = static_cast<double>(quarters(random)) / 4 * gain(random);
        const long double ours = ExtendedSine(x), runtime = std::sin(static_cast<long double>(x));
        int exponent;
        std::frexp(runtime, &exponent);
        ASSERT_LE(std::fabs(ours - runtime), std::ldexp(2.0L, exponent - 64)) << x;
    }
}

// The margins of the field's fast path rest on this bound.
TEST(FastSine, Within2ToTheMinus51OfTheRuntimeSine)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<float> gain(0.0f, 1.00004f);
    std::uniform_int_distribution<std::uint64_t> quarters(0, 200000000);
    std::uniform_real_distribution<double> outer(-0x1p17, 0x1p17);
    std::uniform_int_distribution<std::int64_t> quadrants(-40000000, 40000000);
    for (int n = 0; n < 1000000; ++n) {
        // Squared distances in quarters times a parameter, as the texture makes
        // them; outer arguments; and points next to multiples of pi/2.
        const double x = n % 3 == 0   ? static_cast<double>(quarters(random)) / 4 * gain(random)
                         : n % 3 == 1 ? outer(random)
                                      : std::nearbyint(static_cast<double>(quadrants(random)) * 1.5707963267948966 * 4) / 4;
        ASSERT_LE(std::fabs(FastSine(x) - std::sin(static_cast<long double>(x))), 0x1p-51L) << std::hexfloat << x;
    }
}

// A float sum over 9 never comes near a rounding tie, so the float division
// gives what the extended product with 1/9 gives.
TEST(Smoothing, FloatDivisionByNineMatchesTheExtendedProduct)
{
    constexpr long double oneNinth = 1.0L / 9.0L;
    std::mt19937 random(3);
    for (int n = 0; n < 2000000; ++n) {
        const auto bits = static_cast<std::uint32_t>(random()) & 0x7FFFFFFF;
        const float sum = std::bit_cast<float>(n % 2 ? bits : bits % 0x41100000);  // up to 9 often
        if (!std::isfinite(sum))
            continue;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(sum / 9.0f), std::bit_cast<std::uint32_t>(static_cast<float>(sum * oneNinth)))
            << sum;
    }
}

TEST(IndexMap, ThresholdsGiveTheDirectFormula)
{
    std::mt19937 random(11);
    for (float contrast : {ContrastOf(10), ContrastOf(20), ContrastOf(37), ContrastOf(50), 0.0f, 1.0f}) {
        const float least = -0.8051851f, greatest = 0.4489657f;
        const IndexMap map(least, greatest, contrast);
        std::vector<float> values;
        for (std::uint32_t k = 0; k < 200000; ++k)
            values.push_back(least + (greatest - least) * std::uniform_real_distribution<float>(0, 1)(random));
        // Runs of neighbouring floats around each place where the index should step.
        for (int k = 0; k < 256 && contrast > 0; ++k) {
            float v = static_cast<float>(least + (255.0 - k) / (255.0 * contrast) * (greatest - least));
            for (int n = 0; n < 64; ++n)
                v = std::nextafter(v, -2.0f);
            for (int n = 0; n < 128; ++n, v = std::nextafter(v, 2.0f))
                values.push_back(std::clamp(v, least, greatest));
        }
        values.insert(values.end(), {least, greatest});
        std::vector<std::uint8_t> indices(values.size());
        map.MapRow(values.data(), indices.data(), static_cast<int>(values.size()));
        for (std::size_t k = 0; k < values.size(); ++k)
            ASSERT_EQ(indices[k], map.IndexOf(values[k])) << values[k] << " contrast " << contrast;
    }
}

}  // namespace
