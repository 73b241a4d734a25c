#include "ExtendedSine.h"

#include <array>
#include <cmath>

#include "ExactArithmetic.h"

namespace velmora {
namespace {

constexpr long double TwoOverPi = 0xA2F9836E4E441529p-64L;
// pi/2 in three pieces: k times each of the first two is exact for |k| < 2^25.
constexpr long double HalfPi1 = 0x1.921FB544p0L;
constexpr long double HalfPi2 = 0x42D18469p-64L;
constexpr long double HalfPi3 = 0x898CC51701B839A2p-128L;

constexpr long double InverseFactorial(int n)
{
    long double f = 1;
    for (int k = 2; k <= n; ++k)
        f *= k;
    return 1 / f;
}

// Taylor terms up to r^21 and r^22: below 2^-80 of the result for |r| <= pi/4.
template <int First, int Count>
constexpr std::array<long double, Count> Terms()
{
    std::array<long double, Count> terms{};
    for (int n = 1; n <= Count; ++n)
        terms[n - 1] = (n % 2 ? -1 : 1) * InverseFactorial(First + 2 * n);
    return terms;
}

constexpr auto SinTerms = Terms<1, 10>();
constexpr auto CosTerms = Terms<0, 11>();

// Two interleaved Horner chains in z^2, the even and the odd terms, so that
// the processor can work on both at once.
template <std::size_t Count>
long double Polynomial(const std::array<long double, Count>& terms, long double z)
{
    const long double z2 = z * z;
    constexpr std::size_t LastEven = (Count - 1) & ~std::size_t{1}, LastOdd = (Count - 2) | 1;
    long double even = terms[LastEven], odd = terms[LastOdd];
#pragma GCC unroll 8
    for (std::size_t n = LastEven; n >= 2; n -= 2)
        even = even * z2 + terms[n - 2];
#pragma GCC unroll 8
    for (std::size_t n = LastOdd; n >= 3; n -= 2)
        odd = odd * z2 + terms[n - 2];
    return even + z * odd;
}

long double SinKernel(long double r)
{
    const long double z = r * r;
    return r + r * z * Polynomial(SinTerms, z);
}

long double CosKernel(long double r)
{
    const long double z = r * r;
    return 1 + z * Polynomial(CosTerms, z);
}

// Adding and taking away 1.5 * 2^63 rounds to a whole number in extended precision.
long double RoundToWhole(long double v)
{
    constexpr long double Shift = 0x3p62L;
    return (v + Shift) - Shift;
}

}  // namespace

long double ExtendedSine(double x)
{
    if (!(std::fabs(x) < 0x1p25))
        return std::sin(static_cast<long double>(x));
    const long double X = x;
    const long double k = RoundToWhole(X * TwoOverPi);
    const long double r = ((X - k * HalfPi1) - k * HalfPi2) - k * HalfPi3;
    // Near a multiple of pi/2 the reduction's error is no longer small beside r.
    if (k != 0 && std::fabs(r) < 0x1p-30L)
        return std::sin(X);
    // Through double: converting extended to an integer directly is slow on x87.
    switch (static_cast<long long>(static_cast<double>(k)) & 3) {
    case 0: return SinKernel(r);
    case 1: return CosKernel(r);
    case 2: return -SinKernel(r);
    default: return -CosKernel(r);
    }
}

}  // namespace velmora
