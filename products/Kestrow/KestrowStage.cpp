/*
 * Sets up and clears the limiter together with the oversampling chain around it.
 */
#include "products/Kestrow/KestrowStage.h"

bool KestrowStage::Build(int32_t stageFactor, double hostRate, int32_t blockSize) noexcept {
  factor = stageFactor;
  engine.SetStereoForm({true, true});
  engine.SetLatencyMultiple(factor);
  // At 48 kHz and 8x: 384 kHz, 502 * 8 = 4016 samples of look-ahead.
  bool ok = engine.SetSampleRate(hostRate * factor, kWindow, factor, factor);
  const OversamplingDesign design = factor == 2 ? kTwoTimesDesign : kEqualiserOversampling;
  // The &= creates the chain even after a failed limiter set-up.
  ok &= CreateOversamplingChain(chain, hostRate, blockSize, 2, 2, factor, design);
  ready = ok;
  ran = false;
  return ok;
}

// Leaves ready and ran as they are.
void KestrowStage::Clear() noexcept {
  engine.Clear();
  ResetOversamplingChain(chain);
}
