#pragma once
// Converts one channel from an input rate to an output rate: halving or doubling stages (and a
// same-rate low pass) by FFT convolution, then, unless the ratio is a power of two, a fractional
// resampler for what remains. Kernels come from the process-wide cache. Set-up allocates;
// Process never does.
#include <cstdint>

#include "framework/dsp/CFractionalResampler.h"
#include "framework/dsp/CResampleStage.h"
#include "framework/dsp/OwningHolder.h"

struct CResamplerChain {
  static constexpr int32_t kMaxStages = 8;

  ResampleStageHolder stages[kMaxStages];
  int32_t stageCount = 0;
  CFractionalResampler* fractional = nullptr;  // owned, when the ratio needs one
  double* pingPong[2] = {};                    // stage i writes into pingPong[i % 2]
  double* fractionalOutput = nullptr;
  const double* output = nullptr;              // where the last Process left its samples
  bool floatTransforms = false;                // FFT stages in single precision, set before Setup

  CResamplerChain() = default;
  ~CResamplerChain();
  CResamplerChain(const CResamplerChain&) = delete;
  CResamplerChain& operator=(const CResamplerChain&) = delete;

  // b: transition width in percent of the cut-off; att: stop-band attenuation in dB; key tells
  // kernels of equal parameters apart. With pow2 an exact power-of-two ratio is done by stages
  // alone. The fractional resampler, when the ratio needs one, runs fractionalDesign (made once
  // per process). Equal rates give an empty chain that passes its input. False when something
  // could not be had; the chain is then empty or partly built and passes nothing through its
  // missing parts.
  bool Setup(double inputRate, double outputRate, int32_t maxInputBlock, double b, double att, int32_t key,
             bool pow2, const PolyphaseDesign& fractionalDesign = FractionalDelayDesign()) noexcept;
  // count must not exceed the maximum input block of Setup. Returns the number of output
  // samples, placed at *out (the input itself when the chain is empty).
  int32_t Process(const double* input, int32_t count, const double** out) noexcept;
  void Clear() noexcept;
  // Remembers where the stages stand, once silence alone has run through them since a clear, so
  // that ClearToMark can return them there at the cost of clearing their buffers: a chain settled
  // on silence (which costs convolutions) is settled again without running. False, and nothing
  // marked, for a chain with a fractional resampler (its ring is not kept).
  bool MarkSettled() noexcept;
  // Every sample forgotten and each stage where MarkSettled found it; a chain never marked is
  // cleared.
  void ClearToMark() noexcept;
  // Goes on from where `from` stands, as if it had been given from's samples since its clear
  // (CResampleStage::TakeStreamOf, stage by stage). False, and nothing changed, unless both are
  // complete and of the same stages, without a fractional resampler (its ring is not kept).
  bool TakeStreamOf(const CResamplerChain& from) noexcept;
  // Delay of the output in samples at the input rate, counting what the stages and the
  // fractional resampler hold back after a clear.
  int32_t LatencySamples() const noexcept;
  // The latency a chain set up with these values would have, from its stages' kernel lengths,
  // without building it: for chains of stages alone (equal rates, or a power-of-two ratio with
  // pow2); -1 for the others, whose fractional resampler takes its design's delay.
  static int32_t StagesLatency(double inputRate, double outputRate, double b, double att, bool pow2) noexcept;
  bool Complete() const noexcept { return mComplete; }

private:
  void Release() noexcept;
  bool AddStage(double a, double b, double att, int32_t key, int32_t mode, double& phase) noexcept;

  bool mComplete = true;
  bool mMarked = false;
  CResampleStage::Position mMarks[kMaxStages] = {};
};

using ResamplerChainHolder = OwningHolder<CResamplerChain>;
