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
        state_ = state_ * 22695477u + 1u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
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
