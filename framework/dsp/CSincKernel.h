#pragma once
// Prepares a FirKernelDesigner whose half length and band edges are set: tap count, the two
// sine recurrences and the window (counted from the centre tap).
#include <cstdint>

#include "framework/dsp/FirKernelDesigner.h"

struct CSincKernel {
  // False when the window type is not available; the designer is then not ready.
  static bool Build(FirKernelDesigner& designer, int32_t windowType, const double* params, bool useExponent) noexcept;
};
