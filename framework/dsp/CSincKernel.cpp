/*
 * Derives the designer's loop state from its half length and band edges: a half length of 10.7
 * becomes 10, hence 21 taps, an odd count with one centre.
 */
#include "framework/dsp/CSincKernel.h"

#include <cmath>

bool CSincKernel::Build(FirKernelDesigner& designer, int32_t windowType, const double* params,
                        bool useExponent) noexcept {
  designer.halfLengthInt = int32_t(std::floor(designer.halfLength));
  designer.tapCount = 2 * designer.halfLengthInt + 1;
  designer.sine1.Start(designer.w1, 0.0);
  designer.sine2.Start(designer.w2, 0.0);
  return designer.SetupWindow(windowType, params, useExponent, true);
}
