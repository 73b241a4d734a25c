#pragma once
#include <bit>
#include <cstdint>

namespace velmora {
namespace fast_sine {

constexpr double InverseFactorial(int n)
{
    double f = 1;  // exact up to 18!
    for (int k = 2; k <= n; ++k)
        f *= k;
    return 1 / f;
}

// The Taylor series of sin r / r (first = 1) or of cos r (first = 0) in
// z = r^2, to eight terms past the constant one: below 2^-60 for |r| <= pi/4.
template <int First>
inline double Series(double z)
{
    double sum = 0;
#pragma GCC unroll 8
    for (int n = 8; n >= 1; --n)
        sum = (sum + (n % 2 ? -1 : 1) * InverseFactorial(First + 2 * n)) * z;
    return 1 + sum;
}

}  // namespace fast_sine

// The sine of |x| < 2^26 in double precision, within 2^-51 of the true value,
// written without branches so that loops over it vectorise. Only the field's
// fast path uses it, and that path checks its margins before trusting it.
inline double FastSine(double x)
{
    // pi/2 in three pieces: k times each of the first two is exact for |k| < 2^26.
    constexpr double HalfPi1 = 0x1.921fb54p+0, HalfPi2 = 0x1.10b461p-30, HalfPi3 = 0x1.a62633145c06ep-58;
    constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
    // Adding and taking away 1.5 * 2^52 rounds to a whole number k; the low
    // bits of the sum's significand are those of k.
    constexpr double Shift = 0x1.8p52;
    const double shifted = x * TwoOverPi + Shift;
    const double k = shifted - Shift;
    const auto quadrant = std::bit_cast<std::uint64_t>(shifted);
    const double r = ((x - k * HalfPi1) - k * HalfPi2) - k * HalfPi3;
    const double z = r * r;
    const double sine = r * fast_sine::Series<1>(z), cosine = fast_sine::Series<0>(z);
    // Odd quadrants take the cosine, the upper two the opposite sign.
    const std::uint64_t takeCosine = std::uint64_t{0} - (quadrant & 1);
    const std::uint64_t bits =
        (std::bit_cast<std::uint64_t>(cosine) & takeCosine) | (std::bit_cast<std::uint64_t>(sine) & ~takeCosine);
    return std::bit_cast<double>(bits ^ ((quadrant & 2) << 62));
}

}  // namespace velmora
