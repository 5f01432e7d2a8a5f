#pragma once
// Oversampled processing around a product's DSP: per input channel an up chain from fs to k fs,
// per output channel a down chain from k fs back to fs, with their block buffers and the work
// buffers the product processes in between.
#include <cstdint>

#include "framework/dsp/CResamplerChain.h"

// Oversampling setting to factor: 0..3 give 1, 2, 4, 8; anything else 1.
int32_t OversamplingFactorFromIndex(int32_t index) noexcept;

struct COversampler {
  // The chains' low-pass design unless Setup is given another: transition width in percent of
  // the cut-off, stop-band attenuation in dB.
  static constexpr double kTransition = 0.5;
  static constexpr double kAttenuation = 64.08;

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
  double transition = 0;
  double attenuation = 0;
  bool floatTransforms = false;

  COversampler() = default;
  ~COversampler() { ReleaseBuffers(); }
  COversampler(const COversampler&) = delete;
  COversampler& operator=(const COversampler&) = delete;

  // Rebuilds everything unless factor, integer sample rate, block size, the three channel counts
  // and the design are all unchanged, in which case chains and their history stay. False when
  // memory could not be had (the oversampler is then empty). The chains' FFT stages transform in
  // single precision unless floatTransforms is false: their output stays within 1e-6 of full
  // scale of the double form's (below -120 dB), at about half the cost.
  bool Setup(int32_t factor, double sampleRate, int32_t blockSize, int32_t inputs, int32_t outputs,
             int32_t workChannels, double transition = kTransition, double attenuation = kAttenuation,
             bool floatTransforms = true) noexcept;
  void ReleaseBuffers() noexcept;
  // The chains and the buffers as Setup leaves them: every sample they hold forgotten, nothing
  // designed or allocated.
  void Clear() noexcept;
  // Up-samples frames (at most the block size) samples of each input channel through its chain;
  // upOutputs[c] then points at channel c's samples. Returns how many each chain gave: fewer
  // than factor x frames while a chain still swallows its latency after a set-up.
  // With chains given, only the first that many run; the others stay where they stand.
  int32_t Upsample(const double* const* inputs, int32_t frames, int32_t chains = -1) noexcept;
  // Input to's up chain goes on from where input from's stands, as if it had been given from's
  // samples (CResamplerChain::TakeStreamOf): an owner that feeds two inputs the same samples
  // runs one chain and has the other take up its stream when their inputs part. False, and
  // nothing changed, where the two cannot.
  bool TakeUpStream(int32_t from, int32_t to) noexcept;
  // Down-samples count samples of each outputBuffers channel into frames samples of outputs[c].
  // While the chains still swallow their latency they give fewer; those samples end the block
  // after silence, where an unbroken stream puts them, so any block length gives the same signal.
  void Downsample(double* const* outputs, int32_t count, int32_t frames) noexcept;
  // Latency of one up and one down chain together, in samples at the base rate.
  int32_t LatencySamples() const noexcept;
};
