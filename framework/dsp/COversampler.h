#pragma once
// Oversampled processing around a product's DSP: per input channel an up chain from fs to k fs,
// per output channel a down chain from k fs back to fs, with their block buffers and the work
// buffers the product processes in between.
#include <cstdint>

#include "framework/dsp/CResamplerChain.h"

// Oversampling setting to factor: 0..3 give 1, 2, 4, 8; anything else 1.
int32_t OversamplingFactorFromIndex(int32_t index) noexcept;

struct COversampler {
  int32_t factor = 0;
  double sampleRate = 0;
  int32_t blockSize = 0;
  int32_t inputCount = 0;
  int32_t outputCount = 0;
  int32_t workCount = 0;
  int32_t block = 0;
  int32_t oversampledBlock = 0;             // factor x block size
  const double** upOutputs = nullptr;       // per input: where its up chain left the samples
  const double** downOutputs = nullptr;     // per output: where its down chain left the samples
  double** work = nullptr;                  // workCount x oversampledBlock
  double** inputBuffers = nullptr;          // per input, block size
  double** outputBuffers = nullptr;         // per output, factor x block size
  ResamplerChainHolder* upChains = nullptr;
  ResamplerChainHolder* downChains = nullptr;

  COversampler() = default;
  ~COversampler() { ReleaseBuffers(); }
  COversampler(const COversampler&) = delete;
  COversampler& operator=(const COversampler&) = delete;

  // Rebuilds everything unless factor, integer sample rate, block size and the three channel
  // counts are all unchanged, in which case chains and their history stay. False when memory
  // could not be had (the oversampler is then empty).
  bool Setup(int32_t factor, double sampleRate, int32_t blockSize, int32_t inputs, int32_t outputs,
             int32_t workChannels) noexcept;
  void ReleaseBuffers() noexcept;
  // Latency of one up and one down chain together, in samples at the base rate.
  int32_t LatencySamples() const noexcept;
};
