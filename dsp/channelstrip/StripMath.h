#pragma once
// Level and time conversions shared by the channel-strip modules.
#include <cmath>
#include <numbers>

#include "framework/dsp/ComplexVector.h"

// The C library's two-lane exp2 and log2 (x86-64 glibc from 2.35), declared by their vector
// names: called directly, the same function serves a lone value and a pair.
#if defined(__x86_64__) && defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 35))
#include <emmintrin.h>
#define QF_STRIP_VECTOR_LIBM 1
extern "C" __m128d _ZGVbN2v_exp2(__m128d) noexcept;
extern "C" __m128d _ZGVbN2v_log2(__m128d) noexcept;
#endif

namespace strip {

constexpr double kDbPerNeper = 20 / std::numbers::ln10;  // dB = kDbPerNeper ln(gain)
constexpr double kNeperPerDb = std::numbers::ln10 / 20;
// The VCA/OPTO core and the clip curve read a level of x "dB" as 2^(x/6): 6 / ln 2.
constexpr double kSixDbDivisor = 8.65617025;

inline double DbToGain(double db) noexcept { return std::exp(db * kNeperPerDb); }
// base^exponent for the gain computers' sample steps, through log2 and exp2 (together cheaper
// than pow): within 1e-13 of pow, relatively, while |exponent log2(base)| is at most 64 (a gain
// of 2^-64, -385 dB); more than 160 dB below the gain it stands for. Bases that are not positive
// and finite go to pow, which defines them.
inline double GainPower(double base, double exponent) noexcept {
  return base > 0 && base < HUGE_VAL ? std::exp2(exponent * std::log2(base)) : std::pow(base, exponent);
}
// exp2 and log2 of two values as lanes. Each lane's result depends on its own value alone, so a
// value alone (in both lanes) gets the bits it gets beside any other: a sample step and a block
// that pairs its samples agree. Within a few ulps of the scalar functions; where the library has
// no vector forms, the scalar ones lane by lane.
inline cvec::V Exp2Lanes(cvec::V x) noexcept {
#if QF_STRIP_VECTOR_LIBM
  return cvec::V(_ZGVbN2v_exp2(__m128d(x)));
#else
  return cvec::V{std::exp2(x[0]), std::exp2(x[1])};
#endif
}
inline cvec::V Log2Lanes(cvec::V x) noexcept {
#if QF_STRIP_VECTOR_LIBM
  return cvec::V(_ZGVbN2v_log2(__m128d(x)));
#else
  return cvec::V{std::log2(x[0]), std::log2(x[1])};
#endif
}
// exp(-1 / (ms / 1000 fs)): the one-pole coefficient of a time in ms; 0 for a time of 0.
inline double OnePole(double ms, double fs) noexcept {
  const double samples = ms / 1000 * fs;
  return samples > 0 ? std::exp(-1 / samples) : 0.0;
}

}  // namespace strip
