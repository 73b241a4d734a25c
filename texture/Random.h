#pragma once
#include <cstdint>

namespace velmora {

// The program's one random generator: a linear congruential step with a
// 15-bit result, shared by the main window's Generate and the About box.
class RandomGenerator {
public:
    void Seed(std::uint32_t seed)
    {
        state_ = seed;
        Draw();  // the first value after seeding is thrown away
    }
    int Draw()
    {
        state_ = state_ * Multiplier + 1u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    // The seed that puts a generator where this one stands: after
    // Seed(SeedHere()) it draws what this one draws next. Seeding takes one
    // step, which the multiplier's inverse takes back.
    std::uint32_t SeedHere() const { return (state_ - 1u) * InverseMultiplier; }

private:
    static constexpr std::uint32_t Multiplier = 22695477u;
    // Newton's iteration doubles the correct low bits: 3 for any odd number, then 6, 12, 24, 48.
    static constexpr std::uint32_t InverseMultiplier = [] {
        std::uint32_t inverse = Multiplier;
        for (int step = 0; step < 4; ++step)
            inverse *= 2u - Multiplier * inverse;
        return inverse;
    }();
    static_assert(Multiplier * InverseMultiplier == 1u);

    std::uint32_t state_ = 0;
};

RandomGenerator& ProgramRandom();

// A texture parameter from a draw r: single((r + 1) / 32767), the quotient
// taken as a product with 1/32767 held in extended precision.
float TextureParameter(int draw);

struct TextureParameters {
    float WaveGain;
    float RingFreq;
};

// What Generate takes from the generator: two parameters and one draw thrown away.
TextureParameters DrawTextureParameters(RandomGenerator& random);

}  // namespace velmora
