#include "framework/dsp/CBiquadWide.h"

// The eight-lane steps, for processors with AVX-512F; the other headers come first, outside the
// target region (see CBiquadWide.cpp).
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// clang takes a target region as an attribute of every function in it, GCC as options.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx2,fma")
#endif

namespace biquadwide {
namespace {

typedef double V8 __attribute__((vector_size(64)));

__attribute__((always_inline)) inline V8 MulAdd(V8 a, V8 b, V8 c) noexcept { return _mm512_fmadd_pd(a, b, c); }
__attribute__((always_inline)) inline V8 NegMulAdd(V8 a, V8 b, V8 c) noexcept { return _mm512_fnmadd_pd(a, b, c); }
__attribute__((always_inline)) inline V8 Shifted(V8 fresh, V8 last) noexcept {
  return __builtin_shufflevector(fresh, last, 0, 1, 8, 9, 10, 11, 12, 13);
}

}  // namespace
}  // namespace biquadwide

#include "framework/dsp/BiquadWideSteps.h"

namespace biquadwide {

void RunWidestGroup(int vectors, CBiquad* const* left, CBiquad* const* right, double* x0, double* x1,
                    int frames) noexcept {
  switch (vectors) {
    case 2: RunGroupOf<V8, 2>(left, right, x0, x1, frames); break;
    case 4: RunGroupOf<V8, 4>(left, right, x0, x1, frames); break;
    default: RunGroupOf<V8, 3>(left, right, x0, x1, frames); break;
  }
}

}  // namespace biquadwide

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#else

namespace biquadwide {

// Elsewhere the series never comes here.
void RunWidestGroup(int, CBiquad* const*, CBiquad* const*, double*, double*, int) noexcept {}

}  // namespace biquadwide
#endif
