// CSineSaturator::ShapeBlockWide: the block four samples at a time in AVX registers. AVX alone,
// not FMA: each lane's multiplications and additions round as the plain code's do.
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
// clang takes a target region as an attribute of every function in it, GCC as options.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx")
#endif
#endif

// Inside the region, so that the run's template takes its instructions for the four lanes (what
// the header includes comes first, outside it). This file calls none of the header's plain
// inline functions, which thus leave no wider copies here.
#include "products/Stalvik/dsp/CSineSaturator.h"

void CSineSaturator::ShapeBlockWide(double* x, int frames) const noexcept {
  if (s == 0) return;
  typedef double Quad __attribute__((vector_size(32)));
  const int shaped = ShapeLanes<Quad>(x, frames);
  ShapeBlockPairs(x + shaped, frames - shaped);
}

#if defined(__x86_64__) || defined(__i386__)
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
