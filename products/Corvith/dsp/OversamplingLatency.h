#pragma once
// The oversampling part of the latency that Corvith and Kestrow report, in host samples.
#include <cstdint>

#include "framework/dsp/CResamplerChain.h"

// From the latency L of the first down-sampling chain: L at factor 2, L / 2 at factor 4, L / 4 at
// factor 8 (2 L / factor at any factor above 1, rounded down); 0 at factor 1 whatever the chain
// holds, and 0 without a chain.
int32_t GetOversamplingLatency(int32_t factor, const CResamplerChain* firstDownChain) noexcept;
