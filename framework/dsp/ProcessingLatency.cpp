/*
 * Adds the oversampler's delay and the engine's delay, both brought to the host rate in whole
 * samples.
 */
#include "framework/dsp/ProcessingLatency.h"

int32_t OversamplingLatency(int32_t factor, int32_t downChainLatency) noexcept {
  return factor > 1 ? 2 * downChainLatency / factor : 0;
}

int32_t ComputeProcessingLatency(int32_t factor, int32_t downChainLatency, int32_t convolverLatency,
                                 bool fftFiltering, int32_t fftLength) noexcept {
  if (factor < 1) factor = 1;
  const int32_t enginePart = convolverLatency + (fftFiltering ? fftLength / 2 : 0);
  // Each part is truncated on its own: factor 4, chain latency 5 and engine part 7 give 10 / 4 + 7
  // / 4 = 2 + 1 = 3.
  return OversamplingLatency(factor, downChainLatency) + enginePart / factor;
}

int32_t ComputeProcessingLatency(const COversampler& oversampler, const CLowLatencyConvolver& convolver,
                                 bool fftFiltering, int32_t fftLength) noexcept {
  // Without a down chain the oversampler counts as adding no delay.
  const CResamplerChain* down =
      oversampler.downChains && oversampler.outputCount > 0 ? oversampler.downChains[0].Get() : nullptr;
  return ComputeProcessingLatency(oversampler.factor, down ? down->LatencySamples() : 0, convolver.LatencySamples(),
                                  fftFiltering, fftLength);
}
