#include "framework/core/SampleConversionForms.h"

// The eight-lane loops, for processors with AVX-512F; the other headers come first, outside the
// target region (see framework/dsp/CBiquadWide.cpp).
#if defined(__x86_64__) || defined(__i386__)
// clang takes a target region as an attribute of every function in it, GCC as options.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx2")
#endif
#endif

typedef double VD __attribute__((vector_size(64)));
typedef float VF __attribute__((vector_size(32)));

#include "framework/core/SampleConversionSteps.h"

const SampleConversionForm kWidestSampleConversion = sampleconversion::kForm;

#if defined(__x86_64__) || defined(__i386__)
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif
