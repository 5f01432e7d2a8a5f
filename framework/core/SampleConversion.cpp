/*
 * Sends each conversion through a table of function pointers that is chosen at first use. The
 * plain table is built here from the shared loops, compiled for two lanes.
 */
#include "framework/core/SampleConversion.h"

#include "framework/core/SampleConversionForms.h"
#include "framework/core/WideInstructions.h"

// The plain loops: two lanes, which every x86 processor we run on has.
typedef double VD __attribute__((vector_size(16)));
typedef float VF __attribute__((vector_size(8)));

#include "framework/core/SampleConversionSteps.h"

const SampleConversionForm kPlainSampleConversion = sampleconversion::kForm;

const SampleConversionForm& ChosenSampleConversion() noexcept {
  // The first call initialises this static, even when several threads arrive together, and later
  // calls reuse it. The widest form is asked for first, and the plain one is left when neither
  // test holds.
  static const SampleConversionForm& chosen = UseWidestInstructions() ? kWidestSampleConversion
                                              : UseWideInstructions() ? kWideSampleConversion
                                                                      : kPlainSampleConversion;
  return chosen;
}

void FloatToDouble(double* __restrict dst, const float* __restrict src, int count) noexcept {
  ChosenSampleConversion().toDouble(dst, src, count);
}

void DoubleToFloat(float* __restrict dst, const double* __restrict src, int count) noexcept {
  ChosenSampleConversion().toFloat(dst, src, count);
}

bool FloatToFiniteDouble(double* __restrict dst, const float* __restrict src, int count) noexcept {
  return ChosenSampleConversion().finiteFromFloat(dst, src, count);
}
