#include "Random.h"

#include "ExactArithmetic.h"

namespace velmora {

RandomGenerator& ProgramRandom()
{
    static RandomGenerator generator;
    return generator;
}

float TextureParameter(int draw)
{
    constexpr long double q = 1.0L / 32767.0L;
    return static_cast<float>((static_cast<long double>(draw) + 1.0L) * q);
}

TextureParameters DrawTextureParameters(RandomGenerator& random)
{
    TextureParameters p{};
    p.WaveGain = TextureParameter(random.Draw());
    p.RingFreq = TextureParameter(random.Draw());
    random.Draw();
    return p;
}

}  // namespace velmora
