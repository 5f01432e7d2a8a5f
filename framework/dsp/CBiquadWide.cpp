#include "framework/dsp/CBiquadWide.h"

// Only the vector steps take the wider instructions: the other headers come first, outside the
// target region. Built from a file compiled for them, the inline functions of the headers (the
// sample step among them) could leave copies with those instructions for the linker to choose
// over the plain ones that every other file calls.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// clang takes a target region as an attribute of every function in it, GCC as options.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif
#endif

namespace biquadwide {
namespace {

typedef double V4 __attribute__((vector_size(32)));

#if defined(__x86_64__) || defined(__i386__)
__attribute__((always_inline)) inline V4 MulAdd(V4 a, V4 b, V4 c) noexcept { return _mm256_fmadd_pd(a, b, c); }
__attribute__((always_inline)) inline V4 NegMulAdd(V4 a, V4 b, V4 c) noexcept { return _mm256_fnmadd_pd(a, b, c); }
#else
// Elsewhere the series never comes here.
__attribute__((always_inline)) inline V4 MulAdd(V4 a, V4 b, V4 c) noexcept { return a * b + c; }
__attribute__((always_inline)) inline V4 NegMulAdd(V4 a, V4 b, V4 c) noexcept { return c - a * b; }
#endif
__attribute__((always_inline)) inline V4 Shifted(V4 fresh, V4 last) noexcept {
  return __builtin_shufflevector(fresh, last, 0, 1, 4, 5);
}
__attribute__((always_inline)) inline V4 Fresh(const double* a, const double* b) noexcept {
  V4 v{};
  v[0] = *a;
  v[1] = *b;
  return v;
}
__attribute__((always_inline)) inline void StoreLast(V4 v, double* a, double* b) noexcept {
  *a = v[2];
  *b = v[3];
}

}  // namespace
}  // namespace biquadwide

#include "framework/dsp/BiquadWideSteps.h"

namespace biquadwide {
namespace {

// With six vectors the whole history stays in the vector registers, where eight spill it to
// memory at every step.
constexpr int kMaxVectors = 3;

template <int G>
void RunGroup(CBiquad* const* left, CBiquad* const* right, double* x0, double* x1, int frames) noexcept {
  RunGroupOf<V4, G>(left, right, x0, x1, frames);
}

}  // namespace

void ProcessSeriesPair(CBiquad* const* left, CBiquad* const* right, int count, double* x0, double* x1, int frames,
                       bool widest) noexcept {
  int k = 0;
  // Eight sections or more go in vectors of eight lanes (half the steps of four), up to four
  // vectors at a time; what remains in vectors of four.
  if (widest)
    while (count - k >= 8) {
      const int vectors = (count - k) / 4;
      const int used = vectors == 4 ? 4 : vectors < kMaxVectors ? vectors : kMaxVectors;
      RunWidestGroup(used, left + k, right + k, x0, x1, frames);
      k += 4 * used;
    }
  while (count - k >= 2) {
    // Groups of three vectors, or four where four remain: three and one would leave a vector
    // alone, whose recursion the step then waits on.
    const int remaining = (count - k) / 2;
    const int vectors = remaining == 4 ? 4 : remaining < kMaxVectors ? remaining : kMaxVectors;
    switch (vectors) {
      case 1: RunGroup<1>(left + k, right + k, x0, x1, frames); break;
      case 2: RunGroup<2>(left + k, right + k, x0, x1, frames); break;
      case 4: RunGroup<4>(left + k, right + k, x0, x1, frames); break;
      default: RunGroup<kMaxVectors>(left + k, right + k, x0, x1, frames); break;
    }
    k += 2 * vectors;
  }
}

}  // namespace biquadwide

#if defined(__x86_64__) || defined(__i386__)
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
