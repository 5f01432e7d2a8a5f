#pragma once
// The delay a product's processing adds, in samples at the host rate, for the latency it reports.
#include <cstdint>

#include "framework/dsp/CLowLatencyConvolver.h"
#include "framework/dsp/COversampler.h"

// The oversampler's part of it: the latency L of the first down chain at its input rate gives
// 2 L / factor (L at factor 2, L / 2 at factor 4); 0 without oversampling (factor 1 or less).
int32_t OversamplingLatency(int32_t factor, int32_t downChainLatency) noexcept;
// From the parts: the oversampling factor (1 or less: none), the latency of the first down chain
// at its input rate, the engine's convolver latency and, when its FFT filtering is set up, that
// filtering's length. The oversampler part is OversamplingLatency; the engine part runs at the
// oversampled rate and is divided by the factor.
int32_t ComputeProcessingLatency(int32_t factor, int32_t downChainLatency, int32_t convolverLatency,
                                 bool fftFiltering, int32_t fftLength) noexcept;
// The same, read from the product's oversampler and convolver.
int32_t ComputeProcessingLatency(const COversampler& oversampler, const CLowLatencyConvolver& convolver,
                                 bool fftFiltering, int32_t fftLength) noexcept;
