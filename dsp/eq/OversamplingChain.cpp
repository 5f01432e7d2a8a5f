#include "dsp/eq/OversamplingChain.h"

#include <algorithm>
#include <new>
#include <thread>

#include "framework/dsp/ProcessingLatency.h"

namespace {

constexpr int kMostSettlingPasses = 64;

struct Settled {
  int64_t taken = 0, given = 0;  // samples in and out while settling
};

// A cleared chain swallows what its stages hold back: it gives nothing until its last stage has
// an output, and from then on ratio x n samples for n. Silence run through it until it gives
// anything leaves it there, as if it had run on silence since the clear.
Settled Settle(CResamplerChain& chain, const double* silence, int32_t count) noexcept {
  Settled s;
  const double* out = nullptr;
  for (int pass = 0; pass < kMostSettlingPasses && s.given == 0; ++pass) {
    s.given += chain.Process(silence, count, &out);
    s.taken += count;
  }
  return s;
}

bool PowerOfTwoFactor(int32_t factor) noexcept {
  return factor >= 1 && factor <= OversamplingChain::kLargestFactor && (factor & (factor - 1)) == 0;
}

// Cleared chains and silent work buffers run on silence until they give factor x n samples for n.
void SettleOversamplingChain(OversamplingChain& chain) noexcept {
  COversampler& r = chain.resampling;
  const int32_t factor = r.factor;
  chain.outputsUsed = 0;
  // The work buffers are silent: they serve as the silence to settle on. The passes are as long
  // as the chains' latencies (a chain holds back about that much of its input), so settling
  // costs about one pass each.
  int64_t upDelay = 0;  // oversampled samples of silence the up chains give before the signal
  for (int32_t c = 0; c < r.inputCount; ++c) {
    const Settled up =
        Settle(*r.upChains[c].Get(), r.inputBuffers[c], std::min(r.block, r.upChains[c]->LatencySamples() + 64));
    upDelay = factor * up.taken - up.given;
  }
  // A down chain keeps every factor-th sample of what it takes in, counted from its first. Its
  // silence is made as long as puts the first oversampled sample of the signal onto a kept one:
  // the round trip then delays by whole host samples, and an impulse leaves as one.
  for (int32_t c = 0; c < r.outputCount; ++c) {
    CResamplerChain& down = *r.downChains[c].Get();
    const Settled settled =
        Settle(down, r.outputBuffers[c], std::min(r.oversampledBlock, (down.LatencySamples() / factor + 64) * factor));
    const int32_t phase = int32_t((settled.taken + upDelay) % factor);
    const double* out = nullptr;
    if (phase != 0) down.Process(r.outputBuffers[c], factor - phase, &out);
  }
  // A reset returns here without settling again. The chains are powers of two: stages alone,
  // which a mark always holds.
  for (int32_t c = 0; c < r.inputCount; ++c) r.upChains[c]->MarkSettled();
  for (int32_t c = 0; c < r.outputCount; ++c) r.downChains[c]->MarkSettled();
}

}  // namespace

int32_t OversamplingChain::LatencySamples() const noexcept {
  const CResamplerChain* down = outputCount > 0 && resampling.downChains ? resampling.downChains[0].Get() : nullptr;
  return OversamplingLatency(resampling.factor, down ? down->LatencySamples() : 0);
}

void OversamplingChain::Silence(double* const* outputs, int32_t frames) const noexcept {
  for (int32_t c = 0; c < outputCount; ++c) std::fill(outputs[c], outputs[c] + frames, 0.0);
}

bool CreateOversamplingChain(OversamplingChain& chain, double hostRate, int32_t blockSize, int32_t inputs,
                             int32_t outputs, int32_t factor, OversamplingDesign design) noexcept {
  ReleaseOversamplingChain(chain);
  if (inputs < 0 || outputs < 0) return false;
  // Kept when the rest fails, so that Process silences the product's outputs.
  chain.inputCount = inputs;
  chain.outputCount = outputs;
  if (!PowerOfTwoFactor(factor)) return false;
  const int32_t b = std::max(blockSize, OversamplingChain::kMinimumBlock);
  chain.pieceInputs.reset(new (std::nothrow) const double*[size_t(inputs) + 1]());
  chain.pieceOutputs.reset(new (std::nothrow) double*[size_t(outputs) + 1]());
  if (!chain.pieceInputs || !chain.pieceOutputs ||
      !chain.resampling.Setup(factor, hostRate, b, inputs, outputs, 0, design.transition, design.attenuation)) {
    chain.resampling.ReleaseBuffers();
    return false;
  }
  SettleOversamplingChain(chain);
  return true;
}

bool ResetOversamplingChain(OversamplingChain& chain) noexcept {
  if (!chain.Ready()) return false;
  COversampler& r = chain.resampling;
  for (int32_t c = 0; c < r.inputCount; ++c) r.upChains[c]->ClearToMark();
  for (int32_t c = 0; c < r.outputCount; ++c) {
    r.downChains[c]->ClearToMark();
    std::fill(r.outputBuffers[c], r.outputBuffers[c] + chain.outputsUsed, 0.0);
  }
  chain.outputsUsed = 0;
  return true;
}

void ReleaseOversamplingChain(OversamplingChain& chain) noexcept {
  chain.resampling.ReleaseBuffers();
  chain.pieceInputs.reset();
  chain.pieceOutputs.reset();
  chain.inputCount = chain.outputCount = 0;
}

namespace {

// The chain into the owner's hand, from whichever idle state it is in, after the tick's reset
// when one runs (rarely waited for: only when the chain is wanted within a reset of being left).
// Its state before.
int32_t TakeChain(OversamplingChainSet& set, int32_t index) noexcept {
  for (;;) {
    int32_t state = set.states[index].load(std::memory_order_acquire);
    if (state == OversamplingChainSet::kResetting) {
      std::this_thread::yield();
      continue;
    }
    if (set.states[index].compare_exchange_weak(state, OversamplingChainSet::kSelected, std::memory_order_acquire))
      return state;
  }
}

}  // namespace

bool CreateOversamplingChains(OversamplingChainSet& set, double hostRate, int32_t blockSize, int32_t inputs,
                              int32_t outputs, int32_t factor, OversamplingDesign design,
                              int32_t largestFactor) noexcept {
  set.count = OversamplingChainSet::Index(largestFactor) + 1;
  set.selected = std::min(OversamplingChainSet::Index(factor), set.count - 1);
  bool built = true;
  for (int32_t i = 0; i < OversamplingChainSet::kMostChains; ++i) {
    TakeChain(set, i);
    if (i < set.count)
      built &= CreateOversamplingChain(set.chains[i], hostRate, blockSize, inputs, outputs,
                                       OversamplingChainSet::kFactors[i], design);
    else
      ReleaseOversamplingChain(set.chains[i]);
    if (i != set.selected) set.states[i].store(OversamplingChainSet::kSettled, std::memory_order_release);
  }
  return built;
}

void SelectOversamplingFactor(OversamplingChainSet& set, int32_t factor) noexcept {
  const int32_t index = std::min(OversamplingChainSet::Index(factor), set.count - 1);
  if (TakeChain(set, index) != OversamplingChainSet::kSettled) ResetOversamplingChain(set.chains[index]);
  // What the audio thread did with the chain left is the tick's to see when it resets it.
  if (index != set.selected) set.states[set.selected].store(OversamplingChainSet::kRunSince, std::memory_order_release);
  set.selected = index;
}

void ReleaseOversamplingChains(OversamplingChainSet& set) noexcept {
  for (int32_t i = 0; i < OversamplingChainSet::kMostChains; ++i) {
    const int32_t state = TakeChain(set, i);
    ReleaseOversamplingChain(set.chains[i]);
    set.states[i].store(state, std::memory_order_release);
  }
}

int32_t LongestOversamplingLatency(const OversamplingChainSet& set) noexcept {
  int32_t longest = 0;
  for (int32_t i = 0; i < set.count; ++i) longest = std::max(longest, set.chains[i].LatencySamples());
  return longest;
}

int32_t LongestOversamplingLatency(double hostRate, int32_t largestFactor, OversamplingDesign design) noexcept {
  int32_t longest = 0;
  for (int32_t factor = 2; factor <= largestFactor && PowerOfTwoFactor(factor); factor *= 2) {
    // The down chain's, as COversampler sets it up: what the round trip's latency comes from.
    const int32_t down =
        CResamplerChain::StagesLatency(factor * hostRate, hostRate, design.transition, design.attenuation, true);
    longest = std::max(longest, OversamplingLatency(factor, std::max(down, 0)));
  }
  return longest;
}

void ResetIdleOversamplingChains(OversamplingChainSet& set) noexcept {
  for (int32_t i = 0; i < OversamplingChainSet::kMostChains; ++i) {
    int32_t ran = OversamplingChainSet::kRunSince;
    if (!set.states[i].compare_exchange_strong(ran, OversamplingChainSet::kResetting, std::memory_order_acquire))
      continue;
    ResetOversamplingChain(set.chains[i]);
    set.states[i].store(OversamplingChainSet::kSettled, std::memory_order_release);
  }
}
