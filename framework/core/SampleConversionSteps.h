#pragma once
// The loops of the sample conversions for one vector width, included by the file compiled for
// that width (within its target region, after every other header, so that no inline function of
// another header takes the wider instructions) and nowhere else. Before including it the file
// declares VD, a vector of L doubles, and VF, one of L floats, and takes kForm as its form. Every width computes each sample
// as a single sample would be, so every form gives the same bits.
#include <cstdint>

#include "framework/core/SampleConversionForms.h"

namespace sampleconversion {
namespace {

constexpr int L = int(sizeof(VD) / sizeof(double));
static_assert(sizeof(VF) == L * sizeof(float));

__attribute__((always_inline)) inline VD Loaded(const double* p) noexcept {
  VD v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
__attribute__((always_inline)) inline VD Loaded(const float* p) noexcept {
  VF v;
  __builtin_memcpy(&v, p, sizeof v);
  return __builtin_convertvector(v, VD);
}
template <typename V, typename T>
__attribute__((always_inline)) inline void Store(T* p, V v) noexcept {
  __builtin_memcpy(p, &v, sizeof v);
}

// A sample (or each lane) plus 0, so that a block's flushing mode turns subnormal input into zero
// as any arithmetic on it would; 0 for a NaN or an infinity, whose x - x is NaN, which `bad` sums.
template <typename D>
__attribute__((always_inline)) inline D Finite(D x, D& bad) noexcept {
  x = x + 0.0;
  const D zero = x - x;
  bad += zero;
  return zero == 0 ? x : D{};
}

// A finite sample beyond the 32-bit range is held at its end before it narrows; NaN and the
// infinities stay (a NaN fails both comparisons).
template <typename D>
__attribute__((always_inline)) inline D HeldForFloat(D x) noexcept {
  const D top = D{} + 3.4028234663852886e38, infinite = D{} + __builtin_inf();
  const D size = x < 0 ? -x : x;
  return ((size > top) & (size < infinite)) ? (x < 0 ? -top : top) : x;
}

__attribute__((always_inline)) inline void Widen(double* __restrict dst, const float* __restrict src,
                                                 int64_t count) noexcept {
  int64_t i = 0;
  for (; i + L <= count; i += L) Store(dst + i, Loaded(src + i));
  for (; i < count; ++i) dst[i] = src[i];
}

__attribute__((always_inline)) inline void Narrow(float* __restrict dst, const double* __restrict src,
                                                  int64_t count) noexcept {
  int64_t i = 0;
  for (; i + L <= count; i += L) Store(dst + i, __builtin_convertvector(HeldForFloat(Loaded(src + i)), VF));
  for (; i < count; ++i) dst[i] = static_cast<float>(HeldForFloat(src[i]));
}

// Two sums keep the additions of neighbouring vectors independent.
template <typename T>
__attribute__((always_inline)) inline bool CopyFinite(double* __restrict dst, const T* __restrict src,
                                                      int64_t count) noexcept {
  VD bad[2] = {};
  int64_t i = 0;
  for (; i + 2 * L <= count; i += 2 * L)
    for (int k = 0; k < 2; ++k) Store(dst + i + k * L, Finite(Loaded(src + i + k * L), bad[k]));
  double rest = 0.0;
  for (; i < count; ++i) dst[i] = Finite(static_cast<double>(src[i]), rest);
  const VD sum = bad[0] + bad[1];
  for (int k = 0; k < L; ++k) rest += sum[k];
  return !(rest == 0);
}

void ToDouble(double* dst, const float* src, int64_t count) noexcept { Widen(dst, src, count); }
void ToFloat(float* dst, const double* src, int64_t count) noexcept { Narrow(dst, src, count); }
bool FiniteFromFloat(double* dst, const float* src, int64_t count) noexcept { return CopyFinite(dst, src, count); }
bool FiniteFromDouble(double* dst, const double* src, int64_t count) noexcept { return CopyFinite(dst, src, count); }

// What the including file gives as its form.
constexpr SampleConversionForm kForm{ToDouble, ToFloat, FiniteFromFloat, FiniteFromDouble};

}  // namespace
}  // namespace sampleconversion
