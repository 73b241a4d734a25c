#include "TextureField.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "ExtendedSine.h"

namespace velmora {
namespace {

// The runtime's sine: a double argument, the result kept in extended precision.
long double Sine(double argument) { return std::sin(static_cast<long double>(argument)); }

// Whether a double lies within `margin` of its units of a point halfway
// between two floats, where a small error could change the rounding.
bool NearFloatTie(double value, std::uint64_t margin)
{
    const std::uint64_t low = std::bit_cast<std::uint64_t>(value) & ((std::uint64_t{1} << 29) - 1);
    const std::uint64_t half = std::uint64_t{1} << 28;
    return (low > half ? low - half : half - low) <= margin || std::fabs(value) < 0x1p-120;
}

// The same for an extended value and the doubles it rounds to.
bool NearDoubleTie(long double value, std::uint64_t margin)
{
    std::uint64_t significand;
    std::memcpy(&significand, &value, sizeof significand);
    const std::uint64_t low = significand & 0x7FF;
    return (low > 0x400 ? low - 0x400 : 0x400 - low) <= margin;
}

// One pixel exactly as the generator's arithmetic defines it: every product
// and quotient in this order, in extended precision.
float LiteralFieldValue(const FieldGeometry& g, int i, int j)
{
    const int W = g.Width, H = g.Height;
    const long double y = static_cast<float>((i + 1) - (H + 1) * 0.5L);
    const long double x = static_cast<float>((j + 1) - (W + 1) * 0.5L);
    const float P = static_cast<float>(static_cast<long double>(j + 1) * 1000000.0L * (i + 1) * (W - j) * (H - i) /
                                       (H + 1) / (H + 1) / (W + 1) / (W + 1));
    const long double s1 = Sine(static_cast<double>((y * y + x * x) * static_cast<long double>(g.RingFreq)));
    return static_cast<float>(Sine(static_cast<double>(s1 * (static_cast<long double>(g.WaveGain) * P))));
}

// The value shared by the four mirrored pixels of (i, j), or false where the
// rounding of the tent product might differ between them.
bool SharedFieldValue(const FieldGeometry& g, int i, int j, double y, float& value)
{
    const int W = g.Width, H = g.Height;
    const double x = (j + 1) - (W + 1) * 0.5;
    // Quarter-integers below 2^28 times a float: exact in double.
    const double innerArgument = (y * y + x * x) * g.RingFreq;
    const double tent = static_cast<double>(j + 1) * 1e6 * (i + 1) * (W - j) * (H - i) * g.InverseScale;
    if (NearFloatTie(tent, 64))
        return false;
    const long double gainTimesTent = static_cast<long double>(g.WaveGain) * static_cast<float>(tent);
    long double outerArgument = ExtendedSine(innerArgument) * gainTimesTent;
    if (NearDoubleTie(outerArgument, 24))
        outerArgument = Sine(innerArgument) * gainTimesTent;
    const double argument = static_cast<double>(outerArgument);
    const double outer = std::sin(argument);
    value = NearFloatTie(outer, 8) ? static_cast<float>(Sine(argument)) : static_cast<float>(outer);
    return true;
}

}  // namespace

FieldGeometry::FieldGeometry(int width, int height, float waveGain, float ringFreq)
    : Width(width), Height(height), WaveGain(waveGain), RingFreq(ringFreq),
      InverseScale(1.0 / (static_cast<double>(height + 1) * (height + 1) * (width + 1) * (width + 1)))
{
}

void MakeFieldPair(float* field, const FieldGeometry& g, int pair)
{
    const int W = g.Width, H = g.Height, mirror = H - 1 - pair;
    // Beyond this size the squared distances are no longer exact in double.
    const bool shareable = W <= 10000 && H <= 10000;
    // A square is also symmetric about its diagonals: column j of this pair
    // is row j of the transposed one, so the pair starts at its diagonal.
    const bool square = W == H;
    const double y = (pair + 1) - (H + 1) * 0.5;
    const auto at = [&](int i, int j) -> float& { return field[static_cast<std::size_t>(i) * W + j]; };
    for (int j = square ? pair : 0; j < (W + 1) / 2; ++j) {
        const int right = W - 1 - j;
        float value;
        if (shareable && SharedFieldValue(g, pair, j, y, value)) {
            at(pair, j) = at(pair, right) = at(mirror, j) = at(mirror, right) = value;
            if (square)
                at(j, pair) = at(right, pair) = at(j, mirror) = at(right, mirror) = value;
            continue;
        }
        for (const auto& [i, k] : {std::pair{pair, j}, {pair, right}, {mirror, j}, {mirror, right}}) {
            at(i, k) = LiteralFieldValue(g, i, k);
            if (square)
                at(k, i) = LiteralFieldValue(g, k, i);
        }
    }
}

// The sum is rounded to float after every addition, in the filter's order.
// Dividing it by 9 in float gives what multiplying by 1/9 in extended
// precision and rounding to float gives: a float over 9 never comes within
// 1/18 of a unit of a rounding tie, far beyond either error.
void SmoothRow(float* field, int W, int H, int i)
{
    const float* up = field + static_cast<std::size_t>((i + H - 1) % H) * W;
    float* mid = field + static_cast<std::size_t>(i) * W;
    const float* down = field + static_cast<std::size_t>((i + 1) % H) * W;
    const auto smooth = [&](int left, int j, int right, float midLeft) {
        float sum = 0.0f;
        sum += up[left];
        sum += up[j];
        sum += up[right];
        sum += midLeft;
        sum += mid[j];
        sum += mid[right];
        sum += down[left];
        sum += down[j];
        sum += down[right];
        return sum / 9.0f;
    };
    if (W == 1) {
        mid[0] = smooth(0, 0, 0, mid[0]);
        return;
    }
    // The left neighbour is carried in a register: the chain runs through it.
    float previous = mid[0] = smooth(W - 1, 0, 1, mid[W - 1]);
    for (int j = 1; j < W - 1; ++j)
        previous = mid[j] = smooth(j - 1, j, j + 1, previous);
    mid[W - 1] = smooth(W - 2, W - 1, 0, previous);
}

IndexMap::IndexMap(float least, float greatest, float contrast)
    : least_(least), greatest_(greatest), contrast_(contrast), monotone_(contrast >= 0 && contrast <= 1)
{
    if (!monotone_)
        return;
    // The index falls as the value grows, so each threshold is found by
    // bisecting the floats between the least and the greatest value.
    const auto key = [](float f) {
        const auto bits = std::bit_cast<std::int32_t>(f);
        return bits < 0 ? std::int32_t(0x80000000u - static_cast<std::uint32_t>(bits)) : bits;
    };
    const auto fromKey = [](std::int32_t k) {
        return std::bit_cast<float>(k < 0 ? std::int32_t(0x80000000u - static_cast<std::uint32_t>(k)) : k);
    };
    for (int k = 0; k < 256; ++k) {
        std::int64_t low = key(least_), high = key(greatest_);  // IndexOf(least) is 255
        while (low < high) {
            const std::int64_t middle = low + (high - low + 1) / 2;
            if (IndexOf(fromKey(static_cast<std::int32_t>(middle))) >= k)
                low = middle;
            else
                high = middle - 1;
        }
        threshold_[k] = fromKey(static_cast<std::int32_t>(low));
    }
    threshold_[256] = -std::numeric_limits<float>::infinity();
}

std::uint8_t IndexMap::IndexOf(float value) const
{
    const long double range = static_cast<long double>(greatest_) - least_;
    // A flat field would divide zero by zero; it maps to the lightest index.
    const float w = range > 0
                        ? static_cast<float>(1.0L - (static_cast<long double>(value) - least_) * contrast_ / range)
                        : 1.0f;
    return static_cast<std::uint8_t>(static_cast<long long>(255.0L * w));
}

void IndexMap::MapRow(const float* values, std::uint8_t* indices, int count) const
{
    if (!monotone_) {
        for (int j = 0; j < count; ++j)
            indices[j] = IndexOf(values[j]);
        return;
    }
    const double range = static_cast<double>(greatest_) - least_;
    const float scale = range > 0 ? static_cast<float>(255.0 * contrast_ / range) : 0.0f;
    for (int j = 0; j < count; ++j) {
        const float v = values[j];
        // A guess in float lands within one of the index, since its rounding
        // and the weight's move 255 times the weight by far less than 1; the
        // two thresholds beside the guess settle it.
        const int guess = std::clamp(static_cast<int>(255.0f - (v - least_) * scale), 0, 255);
        indices[j] = static_cast<std::uint8_t>(guess - 1 + (v <= threshold_[guess]) + (v <= threshold_[guess + 1]));
    }
}

}  // namespace velmora
