#pragma once
// The oversampling chain around a product's signal engine: every input channel resampled up by
// the factor before the engine, every output channel down after it. The product builds it for
// its rate, block size, channel counts and factor (CreateOversamplingChain), rebuilds it when
// one of them changes, and runs each block through Process. Set-up allocates; Process does not.
#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/dsp/COversampler.h"

// The chains' low-pass: transition width in percent of the cut-off, stop-band attenuation in dB.
struct OversamplingDesign {
  double transition;
  double attenuation;
};
// The equalisers' design; a product may choose another (a wider transition costs less).
inline constexpr OversamplingDesign kEqualiserOversampling{COversampler::kTransition, COversampler::kAttenuation};

struct OversamplingChain {
  // The work buffers hold at least this many host samples, so that any block up to it needs no
  // new memory; a longer block announced at set-up raises it.
  static constexpr int32_t kMinimumBlock = 8192;
  static constexpr int32_t kLargestFactor = 16;

  // The up and down chains, their work buffers and output pointers (no work channels of its
  // own); its block is B, the most host samples one pass through the chains takes.
  COversampler resampling;
  int32_t inputCount = 0;
  int32_t outputCount = 0;
  std::unique_ptr<const double*[]> pieceInputs;  // per input: the host samples of this pass
  std::unique_ptr<double*[]> pieceOutputs;       // per output: where this pass goes
  // The most samples of each output work buffer a pass gave the engine since the chain was
  // settled: the part a reset silences (the rest is as the build left it; the input buffers only
  // serve the build as silence), a block's worth where the buffers hold kMinimumBlock at the factor.
  int32_t outputsUsed = 0;

  int32_t Factor() const noexcept { return resampling.factor; }
  // Built and not failed: Process then runs the engine.
  bool Ready() const noexcept { return resampling.factor > 0; }
  // In host samples, what the products report: 2 L / factor for the latency L of the first down
  // chain (the delay of an impulse through both directions); 0 at factor 1.
  int32_t LatencySamples() const noexcept;

  // frames host samples of each channel through the chain: with factor 1 the engine runs on the
  // host's arrays; otherwise on the up-sampled inputs and the output work buffers at factor x
  // frames, passes of at most B host samples each, and every output is the engine's output
  // down-sampled. engine(const double* const* in, double* const* out, int32_t frames) sees
  // inputCount and outputCount channels; inputs and outputs may be the same arrays. Silence
  // while the chain is not ready.
  template <class Engine>
  void Process(const double* const* inputs, double* const* outputs, int32_t frames, Engine&& engine) noexcept;

 private:
  void Silence(double* const* outputs, int32_t frames) const noexcept;
};

// Builds the chain anew for the host rate, the host's block size (B = at least kMinimumBlock),
// the channel counts and factor 1, 2, 4, 8 or 16, with the design's chains; the chains are run
// on silence until they give factor x n samples for n, so that the first block after a rebuild
// is a whole one: the signal leaves them LatencySamples() late, silence before it. False for
// another factor, a rate that is not positive or when memory cannot be had: the chain is then
// not ready, and with counts it could take Process silences that many outputs.
bool CreateOversamplingChain(OversamplingChain& chain, double hostRate, int32_t blockSize, int32_t inputs,
                             int32_t outputs, int32_t factor,
                             OversamplingDesign design = kEqualiserOversampling) noexcept;
// A built chain back to the state its build left, without designing or convolving anything: its
// history cleared and every stage where the build's settling on silence left it, so an owner can
// keep chains for several factors and change between them quickly (the cost of clearing the
// buffers). False (nothing done) for a chain that is not ready.
bool ResetOversamplingChain(OversamplingChain& chain) noexcept;
// Frees the chains and every buffer; the chain is not ready until built again.
void ReleaseOversamplingChain(OversamplingChain& chain) noexcept;

// A chain for each factor a product offers (1, 2 and 4, or up to the largest factor it asks
// for), all built at set-up, so that a change of factor only selects a built chain: no design
// while the owner holds its lock. The chain a change leaves is reset on another thread (the
// owner's background tick, ResetIdleOversamplingChains), so that selecting it again costs
// nothing; one selected before that is reset as it is selected.
struct OversamplingChainSet {
  static constexpr int32_t kFactors[] = {1, 2, 4, 8, 16};
  static constexpr int32_t kMostChains = 5;
  static constexpr int32_t kDefaultLargestFactor = 4;
  // Each chain is in one hand: settled (as its build or a reset left it) or run since, both
  // idle; selected (or being built), the owner's; or being reset by the tick.
  enum ChainState : int32_t { kSettled = 0, kRunSince = 1, kSelected = 2, kResetting = 3 };

  OversamplingChain chains[kMostChains];
  int32_t count = 3;  // chains built: the factors kFactors[0 .. count)
  int32_t selected = 0;
  std::atomic<int32_t> states[kMostChains] = {};

  OversamplingChain& Selected() noexcept { return chains[selected]; }
  const OversamplingChain& Selected() const noexcept { return chains[selected]; }
  // The place of a factor in kFactors (0 to 4 for 1 to 16); 0 for any other.
  static constexpr int32_t Index(int32_t factor) noexcept {
    return factor == 16 ? 4 : factor == 8 ? 3 : factor == 4 ? 2 : factor == 2 ? 1 : 0;
  }
};

// Builds a chain as CreateOversamplingChain does for every factor from 1 to largestFactor (a
// power of two up to 16) and selects the factor's (the largest built for a larger one); false
// when one of them fails (that chain is then not ready and silences).
bool CreateOversamplingChains(OversamplingChainSet& set, double hostRate, int32_t blockSize, int32_t inputs,
                              int32_t outputs, int32_t factor, OversamplingDesign design = kEqualiserOversampling,
                              int32_t largestFactor = OversamplingChainSet::kDefaultLargestFactor) noexcept;
// Selects the factor's built chain (the largest built for a larger factor) as
// ResetOversamplingChain leaves it (allocates nothing): at
// once when it is settled, reset here when it ran since; one the tick is resetting once that
// reset ends. The set's calls but the tick's run under the owner's lock.
void SelectOversamplingFactor(OversamplingChainSet& set, int32_t factor) noexcept;
void ReleaseOversamplingChains(OversamplingChainSet& set) noexcept;
// From any thread, without the owner's lock: every idle chain that ran since it was settled
// reset and settled. Never touches the selected chain.
void ResetIdleOversamplingChains(OversamplingChainSet& set) noexcept;
// The longest latency among the chains built, in host samples: what a change of factor can
// bring the product's latency to, less its own processing's.
int32_t LongestOversamplingLatency(const OversamplingChainSet& set) noexcept;
// The same for chains not built: the longest latency a chain of CreateOversamplingChain would
// have at any factor up to largestFactor, from its stages' lengths (nothing allocated).
int32_t LongestOversamplingLatency(double hostRate, int32_t largestFactor,
                                   OversamplingDesign design = kEqualiserOversampling) noexcept;

template <class Engine>
void OversamplingChain::Process(const double* const* inputs, double* const* outputs, int32_t frames,
                                Engine&& engine) noexcept {
  if (frames <= 0) return;
  if (!Ready()) {
    Silence(outputs, frames);
    return;
  }
  if (resampling.factor == 1) {
    engine(inputs, outputs, frames);
    return;
  }
  // A block longer than the work buffers goes through in passes of at most B samples.
  for (int32_t done = 0; done < frames;) {
    const int32_t n = frames - done < resampling.block ? frames - done : resampling.block;
    for (int32_t c = 0; c < inputCount; ++c) pieceInputs[c] = inputs[c] + done;
    for (int32_t c = 0; c < outputCount; ++c) pieceOutputs[c] = outputs[c] + done;
    const int32_t up = resampling.Upsample(pieceInputs.get(), n);
    if (up > outputsUsed) outputsUsed = up;
    engine(resampling.upOutputs, resampling.outputBuffers, up);
    // Settled chains give every sample; should one give fewer, the samples it gave end the
    // pass after silence, where an unbroken stream has them.
    resampling.Downsample(pieceOutputs.get(), up, n);
    done += n;
  }
}
