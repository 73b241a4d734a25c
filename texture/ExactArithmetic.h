#pragma once
// The texture is defined to the bit: extended precision with a 64-bit
// significand, every operation rounded as written, in the order written. The
// code relies on the x87 80-bit long double for that (it copies its
// significand, and rounds to whole numbers by adding 1.5 * 2^63), and on a
// compiler that neither regroups nor rewrites floating-point operations.
// Where either is missing, textures would quietly differ; the build stops.
//
// The flags that loosen the arithmetic announce themselves by these macros in
// GCC; clang's -fassociative-math, -freciprocal-math and
// -funsafe-math-optimizations do not, and the build's configuration catches
// those by trying them (texture/CMakeLists.txt).
#include <cfloat>

#if !defined(__x86_64__) || LDBL_MANT_DIG != 64
#error "The texture needs x86-64 with its 80-bit long double (a 64-bit significand): on this target it would differ."
#endif

#if defined(__FAST_MATH__) || __FINITE_MATH_ONLY__ || defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__)
#error "The texture needs IEEE arithmetic as written: build without -ffast-math, -Ofast, -ffinite-math-only, -fassociative-math, -freciprocal-math and -funsafe-math-optimizations."
#endif

// float and double operations round to their own precision (SSE2), not to
// that of the x87 registers as with -mfpmath=387.
#if FLT_EVAL_METHOD != 0
#error "The texture needs float and double arithmetic in their own precision: build without -mfpmath=387."
#endif
