/*
 * Derives the per-sample gains from the rate; at 48000 Hz riseA is about 0.00417.
 */
#include "framework/dsp/CPpmIntegrator.h"

void CPpmIntegrator::Setup(double fs) noexcept {
  riseA = 200 / fs;
  riseB = 860 / fs;
  decay = 1 - 1 / fs;
  outputScale = 0.5141;
  Clear();
}
