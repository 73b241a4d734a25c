#include "LiteralTexture.h"

#include <cmath>
#include <vector>

namespace velmora::literal {
namespace {

// The oracle: every pixel evaluated literally, one thread, glibc's extended sine.

// The runtime's sine: a double argument, the result kept in extended precision.
long double Sine(double argument) { return std::sin(static_cast<long double>(argument)); }

void FieldPass(TextureField& field, int W, int H, float a, float b)
{
    const long double A = a, B = b;
    for (int i = 0; i < H; ++i) {
        const float y = static_cast<float>((i + 1) - (H + 1) * 0.5L);
        for (int j = 0; j < W; ++j) {
            const float x = static_cast<float>((j + 1) - (W + 1) * 0.5L);
            // Each product and quotient in this order, all in extended precision.
            const float P = static_cast<float>(static_cast<long double>(j + 1) * 1000000.0L * (i + 1) * (W - j) *
                                               (H - i) / (H + 1) / (H + 1) / (W + 1) / (W + 1));
            const long double Y = y, X = x;
            const long double s1 = Sine(static_cast<double>((Y * Y + X * X) * B));
            field[static_cast<std::size_t>(i) * W + j] = static_cast<float>(Sine(static_cast<double>(s1 * (A * P))));
        }
    }
}

// In place, so neighbours before (i, j) in row order are already smoothed.
void SmoothPass(TextureField& field, int W, int H)
{
    constexpr long double oneNinth = 1.0L / 9.0L;
    for (int i = 0; i < H; ++i)
        for (int j = 0; j < W; ++j) {
            float sum = 0.0f;
            for (int k = -1; k <= 1; ++k) {
                const float* row = &field[static_cast<std::size_t>((i + k + H) % H) * W];
                for (int l = -1; l <= 1; ++l)
                    sum = static_cast<float>(static_cast<long double>(row[(j + l + W) % W]) + sum);
            }
            field[static_cast<std::size_t>(i) * W + j] = static_cast<float>(sum * oneNinth);
        }
}

}  // namespace

void MapFieldToIndices(TextureField& field, TextureBitmap& bitmap, float c)
{
    const int W = bitmap.Width(), H = bitmap.Height();
    float min = field[0], max = field[0];
    for (float v : field) {
        if (v < min) min = v;
        if (v > max) max = v;
    }
    const long double range = static_cast<long double>(max) - min;
    for (int i = 0; i < H; ++i) {
        std::uint8_t* pixels = bitmap.ScanLine(i);
        for (int j = 0; j < W; ++j) {
            float& f = field[static_cast<std::size_t>(i) * W + j];
            // A flat field would divide zero by zero; it maps to the lightest index.
            f = range > 0 ? static_cast<float>(1.0L - (static_cast<long double>(f) - min) * c / range) : 1.0f;
            pixels[j] = static_cast<std::uint8_t>(static_cast<long long>(255.0L * f));
        }
    }
}

TextureField MakeTextureField(int width, int height, bool Smooth, float WaveGain, float RingFreq)
{
    TextureField field(static_cast<std::size_t>(width) * height);
    FieldPass(field, width, height, WaveGain, RingFreq);
    if (Smooth)
        SmoothPass(field, width, height);
    return field;
}

void GenerateTexture(TextureBitmap& bitmap, bool Smooth, float WaveGain, float RingFreq, float Contrast)
{
    if (bitmap.Empty())
        return;
    TextureField field = MakeTextureField(bitmap.Width(), bitmap.Height(), Smooth, WaveGain, RingFreq);
    MapFieldToIndices(field, bitmap, Contrast);
}

}  // namespace velmora::literal
