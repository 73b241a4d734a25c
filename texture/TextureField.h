#pragma once
#include <cstdint>
#include <limits>

namespace velmora {

// What every field value depends on besides its position.
struct FieldGeometry {
    FieldGeometry(int width, int height, float waveGain, float ringFreq);
    int PairCount() const { return (Height + 1) / 2; }

    int Width, Height;
    float WaveGain, RingFreq;
    double InverseScale;  // 1 / ((H + 1)^2 (W + 1)^2)
};

// The least and the greatest of some field values.
struct Extremes {
    // None yet: the first value replaces both.
    float Least = std::numeric_limits<float>::infinity(), Greatest = -std::numeric_limits<float>::infinity();

    void Include(float value)
    {
        Least = value < Least ? value : Least;
        Greatest = value > Greatest ? value : Greatest;
    }
    void Include(const Extremes& other)
    {
        Least = other.Least < Least ? other.Least : Least;
        Greatest = other.Greatest > Greatest ? other.Greatest : Greatest;
    }
};

// Field rows `pair` and H - 1 - pair. The inner sine depends only on the
// squared distance from the centre, and the tent product only on the mirrored
// factors, so one value serves all four mirrored pixels; wherever rounding
// could tell them apart, each pixel is evaluated on its own. Returns the
// extremes of the two rows.
Extremes MakeFieldPair(float* field, const FieldGeometry& geometry, int pair);

// Row i of the 3x3 box filter that wraps around the edges, in place: the
// neighbours before (i, j) in row order already hold their smoothed values.
// Takes the smoothed values into `extremes`.
void SmoothRow(float* field, int width, int height, int row, Extremes& extremes);

// The palette index of each field value: the least value maps to 255, the
// greatest to 255 * (1 - contrast), truncated.
class IndexMap {
public:
    IndexMap(float least, float greatest, float contrast);
    void MapRow(const float* values, std::uint8_t* indices, int count) const;
    std::uint8_t IndexOf(float value) const;

private:
    float least_, greatest_, contrast_;
    bool monotone_;
    // The greatest field value that still maps to index k or above; none for 256.
    float threshold_[257]{};
};

}  // namespace velmora
