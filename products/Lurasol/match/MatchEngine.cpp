#include "products/Lurasol/match/MatchEngine.h"

#include <algorithm>

namespace {

constexpr int kLargestPartition = 32768;  // transforms of up to 65536 points

bool PrepareImpulse(ConvolverImpulse& impulse) noexcept {
  impulse.SetChannelCount(1);
  if (impulse.SetLength(kMatchKernelLength) != kMatchKernelLength) return false;
  std::fill_n(impulse.Samples(0), kMatchKernelLength, 0.0);
  return true;
}

}  // namespace

bool DesignMatchKernels(const MatchInputs& inputs, MatchKernels& kernels) noexcept {
  kernels.rate = inputs.rate;
  kernels.linear = inputs.linear;
  SpectrumCurve& difference = kernels.difference;
  if (difference.count != kMatchBandCount && !difference.Allocate(kMatchBandCount)) return false;
  std::copy_n(inputs.captureFrequencies, kMatchBandCount, difference.frequencies.get());
  std::fill_n(difference.values.get(), kMatchBandCount, 0.0);
  if (inputs.capture) {
    SpectrumCurve captured;
    if (!captured.Allocate(kMatchBandCount)) return false;
    std::copy_n(inputs.captured, kMatchBandCount, captured.values.get());
    std::copy_n(inputs.captureFrequencies, kMatchBandCount, captured.frequencies.get());
    ComputeDifferenceCurve(kMatchBandCount, inputs.reference, inputs.referenceFrequencies, {}, captured, difference,
                           inputs.rate);
  }
  if (!PrepareImpulse(kernels.wetImpulse) || !PrepareImpulse(kernels.dryImpulse)) return false;
  if (!BuildMatchKernel(kernels.wetImpulse.Samples(0), kMatchKernelLength, difference, inputs.rate, inputs.linear))
    return false;
  kernels.dryImpulse.Samples(0)[inputs.linear ? kLinearPhaseDelay : 0] = 1.0;
  const int block = MatchEngine::kPlannedBlock;
  return CLowLatencyConvolver::PrepareKernels(kernels.wet, kernels.wetImpulse, kLargestPartition, block, block, false) &&
         CLowLatencyConvolver::PrepareKernels(kernels.dry, kernels.dryImpulse, kLargestPartition, block, block, false);
}

bool MatchEngine::SetUp(const MatchKernels& kernels) noexcept {
  const int block = kPlannedBlock;
  wet.LoadImpulse(kernels.wetImpulse, kLargestPartition, block, 0, 0, block, false);
  dry.LoadImpulse(kernels.dryImpulse, kLargestPartition, block, 0, 0, block, false);
  engineLatency = wet.LatencySamples();
  linear = kernels.linear;
  ready = wet.StageCount() > 0 && dry.StageCount() > 0;
  Prime();
  return ready;
}

bool MatchEngine::Install(MatchKernels& kernels) noexcept {
  if (!ready) return false;
  // Both or neither: the paths are mixed sample by sample.
  if (!wet.SwapKernels(kernels.wet)) return false;
  if (!dry.SwapKernels(kernels.dry)) {
    wet.SwapKernels(kernels.wet);
    return false;
  }
  // Another phase moves the delay by its centre: the signal so far, heard through the new
  // kernels, would come again that much later. Both paths start from silence instead.
  if (linear != kernels.linear) {
    linear = kernels.linear;
    Prime();
  }
  return true;
}

void MatchEngine::Prime() noexcept {
  // A first stage answers once its block is complete: silence of its latency ahead of the signal
  // makes every block's output ready in the same call, so the delay is the latency whatever
  // blocks follow.
  const double* silence[2] = {nullptr, nullptr};
  for (CLowLatencyConvolver* c : {&wet, &dry}) {
    c->Clear();
    c->PushInput(silence, engineLatency, 2);
  }
}

void MatchEngine::Clear() noexcept {
  if (ready) Prime();
}

void MatchEngine::Process(const double* const* in, double* const* out, int n, double wetShare, double wetGain) noexcept {
  if (!ready) {
    for (int ch = 0; ch < 2; ++ch)
      if (out[ch] != in[ch]) std::copy_n(in[ch], n, out[ch]);
    return;
  }
  wet.PushInput(in, n, 2);
  dry.PushInput(in, n, 2);
  const int h = std::min(wet.ProcessAvailable(n, false), dry.ProcessAvailable(n, false));
  const double* const* w = wet.OutputReadPointers();
  const double* const* d = dry.OutputReadPointers();
  const double dryShare = 1 - wetShare, wetScale = wetGain * wetShare;
  for (int ch = 0; ch < 2; ++ch) {
    double* o = out[ch];
    std::fill_n(o, n - h, 0.0);
    for (int i = 0; i < h; ++i) o[n - h + i] = dryShare * d[ch][i] + wetScale * w[ch][i];
  }
  wet.ConsumeOutput(h);
  dry.ConsumeOutput(h);
}
