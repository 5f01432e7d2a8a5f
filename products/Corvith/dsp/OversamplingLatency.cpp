/*
 * Checks for a null chain before asking it for the latency the shared formula scales.
 */
#include "products/Corvith/dsp/OversamplingLatency.h"

#include "framework/dsp/ProcessingLatency.h"

int32_t GetOversamplingLatency(int32_t factor, const CResamplerChain* firstDownChain) noexcept {
  return firstDownChain ? OversamplingLatency(factor, firstDownChain->LatencySamples()) : 0;
}
