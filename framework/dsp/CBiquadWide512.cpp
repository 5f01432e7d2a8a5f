#include "framework/dsp/CBiquadWide.h"

// The eight-lane steps, for processors with AVX-512F; the other headers come first, outside the
// target region (see CBiquadWide.cpp).
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstdint>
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

// In place on the addend, as the steps use them: left to choose, the compiler takes forms that
// overwrite a factor and then copies vectors between the steps.
__attribute__((always_inline)) inline V8 MulAdd(V8 a, V8 b, V8 c) noexcept {
  asm("vfmadd231pd %2, %1, %0" : "+v"(c) : "v"(a), "v"(b));
  return c;
}
__attribute__((always_inline)) inline V8 NegMulAdd(V8 a, V8 b, V8 c) noexcept {
  asm("vfnmadd231pd %2, %1, %0" : "+v"(c) : "v"(a), "v"(b));
  return c;
}
__attribute__((always_inline)) inline V8 Shifted(V8 fresh, V8 last) noexcept {
  return __builtin_shufflevector(fresh, last, 0, 1, 8, 9, 10, 11, 12, 13);
}
// Two loads and one shuffle; the upper lanes are left as they come (Shifted never takes them).
__attribute__((always_inline)) inline V8 Fresh(const double* a, const double* b) noexcept {
  return _mm512_castpd128_pd512(_mm_loadh_pd(_mm_load_sd(a), b));
}
// Masked stores, which take no shuffle: each writes one lane, at the address of its lane.
__attribute__((always_inline)) inline void StoreLast(V8 v, double* a, double* b) noexcept {
  _mm512_mask_storeu_pd(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(a) - 6 * sizeof(double)), 0x40, v);
  _mm512_mask_storeu_pd(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(b) - 7 * sizeof(double)), 0x80, v);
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
