#pragma once
#include <bit>
#include <cstdint>

#include "ExactArithmetic.h"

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
// z = r^2, to eight terms past the constant one.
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
//
// The bound, step by step; e = 2^-54 is the largest rounding error of a
// double below 1 in magnitude (a quarter of it between 1/8 and 1/4, and so on).
// - Quadrant: x * TwoOverPi is within 2^-26 of x * 2/pi, and k is the whole
//   number nearest to it, so |x - k pi/2| < pi/4 + 2^-25 < 0.786; |k| < 2^26.
// - Reduction: HalfPi1 and HalfPi2 have 27 and 25 significant bits, so k
//   times each is exact. For k != 0, |x| > 1/2, so x and k * HalfPi1 are both
//   whole multiples of 2^-53, and their difference, below 1, is exact too.
//   The next two subtractions round by e each; k * HalfPi3 rounds by 2^-84,
//   and the three pieces miss pi/2 by 2^-111. So r is within 2e + 2^-83 of
//   x - k pi/2, and |r| < 0.786, z < 0.618.
// - Series: the first terms left out, r^19/19! and r^18/18!, are below
//   2^-63 and 2^-58.7 (0.04e).
// - Sine branch, r * (1 + s) with s = -z/6 + ... in [-0.103, 0]: rounding
//   z costs 0.21e in s, the last Horner step (the rounded -1/6, the sum and
//   the product with z) 0.44e, the steps before it 0.01e; 1 + s rounds by e,
//   so the factor is within 1.66e. The result: 2e from r, 0.786 * 1.66e from
//   the factor, e for the product: 4.3e = 2^-51.9.
// - Cosine branch, 1 + s with s = -z/2 + ... in [-0.309, 0]: r's error moves
//   it by at most 0.71 * 2e, rounding z by 0.62e; the last Horner step costs
//   0.81e, the steps before 0.04e, the series' tail 0.04e, and 1 + s rounds
//   by e: 3.9e = 2^-52.0.
// Both lie below 2^-51 = 8e; sampling finds at most 2^-52.2.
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
