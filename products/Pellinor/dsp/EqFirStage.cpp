#include "products/Pellinor/dsp/EqFirStage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "dsp/eq/BandChain.h"
#include "dsp/eq/KernelArrays.h"
#include "framework/core/IDenormalGuard.h"

int32_t FirKernelSize(int32_t mode, int32_t factor) noexcept {
  const int32_t base = mode == 3 || mode == 6 ? 16384 : mode == 2 || mode == 5 ? 4096 : 2048;
  return base * std::max(1, factor);
}

namespace {

constexpr int32_t kChunk = 256;

// The history as fresh convolvers have it: silence, 2 N long.
void SilenceHistory(EqFirStage& stage) noexcept {
  for (CSampleRing& ring : stage.pairHistory)
    ring.SetLength(std::min(EqFirStage::kDryCapacity, 2 * stage.impulseLength));
}

}  // namespace

bool EqFirStage::Allocate(int32_t kernel) noexcept {
  std::unique_ptr<double[]> fresh[4];
  for (auto& response : fresh) {
    response.reset(new (std::nothrow) double[static_cast<size_t>(kernel)]());
    if (!response) return false;
    response[0] = 1.0;
  }
  for (CSampleRing* rings : {dry, pairHistory})
    for (int c = 0; c < 2; ++c)
      if (!rings[c].data && !rings[c].Allocate(kDryCapacity, 0)) return false;
  for (auto* convolver : {&pairConvolver, &midSideConvolver}) {
    if (!*convolver) convolver->reset(new (std::nothrow) CPartitionedConvolver);
    if (!*convolver) return false;
  }
  for (int r = 0; r < 4; ++r) responses[r] = std::move(fresh[r]);
  kernelSize = impulseLength = kernel;
  SilenceHistory(*this);
  return true;
}

void EqFirStage::AwaitKernels(int32_t kernel, bool phase) noexcept {
  kernelSize = kernel;
  linearPhase = phase;
  latency = EqFirLatency(kernel, phase);
  awaitingKernels = true;
  dryHold = 0;
  for (CSampleRing& ring : dry) ring.SetLength(std::min(kDryCapacity, latency));
}

namespace {

// What the convolver has ready of the block, at most frames, behind leading zeros.
void TakeOutput(CPartitionedConvolver& convolver, double* const* x, int32_t frames) noexcept {
  const int32_t ready = std::clamp(convolver.ProcessAvailable(frames, false), 0, frames);
  const double* const* out = convolver.OutputReadPointers();
  for (int c = 0; c < 2; ++c) {
    const int32_t lead = frames - ready;
    std::fill(x[c], x[c] + lead, 0.0);
    if (out[c])
      std::memcpy(x[c] + lead, out[c], sizeof(double) * static_cast<size_t>(ready));
    else
      std::fill(x[c] + lead, x[c] + frames, 0.0);
  }
  convolver.ConsumeOutput(ready);
}

void DropOutput(CPartitionedConvolver& convolver, int32_t frames) noexcept {
  convolver.ConsumeOutput(std::clamp(convolver.ProcessAvailable(frames, false), 0, frames));
}

}  // namespace

void EqFirStage::Process(double* x0, double* x1, int32_t frames, bool filtered) noexcept {
  if (frames <= 0) return;
  double* x[2] = {x0, x1};
  if (awaitingKernels || !pairConvolver || !midSideConvolver) {
    for (int c = 0; c < 2; ++c) dry[c].ProcessBlock(x[c], frames);
    return;
  }
  // Fresh convolvers stand for silent input before their swap: for the latency the dry rings
  // still give that input, added to what the convolvers make of the input since (nothing until
  // their own latency has passed, then the leading taps of the linear-phase kernels), so that
  // every sample is heard once.
  int32_t done = 0;
  while (dryHold > 0 && done < frames) {
    const int32_t n = std::min({kChunk, frames - done, dryHold});
    double held[2][kChunk];
    double* part[2] = {x0 + done, x1 + done};
    for (int c = 0; c < 2; ++c) {
      std::memcpy(held[c], part[c], sizeof(double) * static_cast<size_t>(n));
      dry[c].ProcessBlock(held[c], n);
    }
    Convolve(part, n, filtered);
    for (int c = 0; c < 2; ++c)
      for (int32_t i = 0; i < n; ++i) part[c][i] = filtered ? part[c][i] + held[c][i] : held[c][i];
    dryHold -= n;
    done += n;
  }
  if (done == frames) return;
  double* rest[2] = {x0 + done, x1 + done};
  const int32_t n = frames - done;
  if (filtered) {
    // The rings keep running, so that a switch to the dry signal is aligned at once.
    for (int c = 0; c < 2; ++c) dry[c].Write(rest[c], n);
    Convolve(rest, n, true);
  } else {
    Convolve(rest, n, false);
    for (int c = 0; c < 2; ++c) dry[c].ProcessBlock(rest[c], n);
  }
}

void EqFirStage::Convolve(double* const* x, int32_t frames, bool filtered) noexcept {
  CPartitionedConvolver& pair = *pairConvolver;
  CPartitionedConvolver& midSide = *midSideConvolver;
  pair.PushInput(x, frames, 2);
  if (!filtered) {
    for (int c = 0; c < 2; ++c) pairHistory[c].Write(x[c], frames);
    DropOutput(pair, frames);
    if (midSideDelay > 0) return;
    midSide.PushInput(x, frames, 2);
    DropOutput(midSide, frames);
    return;
  }
  TakeOutput(pair, x, frames);
  if (midSideDelay > 0) {
    DelayMidSide(x, frames);
    return;
  }
  for (int c = 0; c < 2; ++c) pairHistory[c].Write(x[c], frames);
  double* x0 = x[0];
  double* x1 = x[1];
  for (int32_t i = 0; i < frames; ++i) {
    const double l = x0[i], r = x1[i];
    x0[i] = (l + r) * 0.5;
    x1[i] = (l - r) * 0.5;
  }
  midSide.PushInput(x, frames, 2);
  TakeOutput(midSide, x, frames);
  for (int32_t i = 0; i < frames; ++i) {
    const double m = x0[i], s = x1[i];
    x0[i] = m + s;
    x1[i] = m - s;
  }
}

void EqFirStage::DelayMidSide(double* const* x, int32_t frames) noexcept {
  // The mid/side pass of a unit impulse gives the pair back (within rounding), as late as its
  // convolver's priming and, linear-phase, its kernels' centre.
  const int32_t delay = impulseLength + (linearPhase ? impulseLength / 2 : 0);
  for (int c = 0; c < 2; ++c) pairHistory[c].DelayScaled(delay, x[c], frames, midSideDelay);
}

double EqMidSideDelay(const double* mid, const double* side, int32_t n, bool linearPhase) noexcept {
  if (n < 1 || !mid || !side) return 0.0;
  // Summed over the taps, the error bounds the output's against the convolver's, relative to the
  // pair's peak.
  const int32_t at = linearPhase ? n / 2 : 0;
  const double height = mid[at];
  if (!(height > 0.5 && height < 2.0)) return 0.0;
  double error = 0.0;
  for (const double* h : {mid, side})
    for (int32_t i = 0; i < n; ++i) error += std::abs(h[i] - (i == at ? height : 0.0));
  return error <= EqFirStage::kMidSideDelayError * height ? height : 0.0;
}

void FollowMidSideKernels(EqFirStage& stage, double delay) noexcept {
  const bool wasConvolved = !(stage.midSideDelay > 0);
  stage.midSideDelay = delay;
  if (delay > 0 || wasConvolved || !stage.midSideConvolver) return;
  // The convolver restarts from the last 2 N samples it would have been given: the output of the
  // first N (its history) dropped, that of the last N pending, as in a convolver that ran on.
  CPartitionedConvolver& convolver = *stage.midSideConvolver;
  convolver.Clear();
  const int32_t n = stage.impulseLength;
  int32_t dropped = 0;
  for (int32_t done = 0; done < 2 * n;) {
    const int32_t count = std::min(kChunk, 2 * n - done);
    double mid[kChunk], side[kChunk];
    stage.pairHistory[0].ReadBack(2 * n - done, mid, count);
    stage.pairHistory[1].ReadBack(2 * n - done, side, count);
    for (int32_t i = 0; i < count; ++i) {
      const double l = mid[i], r = side[i];
      mid[i] = (l + r) * 0.5;
      side[i] = (l - r) * 0.5;
    }
    const double* in[2] = {mid, side};
    convolver.PushInput(in, count, 2);
    done += count;
    if (dropped < n) {
      const int32_t ready = std::clamp(convolver.ProcessAvailable(n - dropped, false), 0, n - dropped);
      convolver.ConsumeOutput(ready);
      dropped += ready;
    }
  }
}

void MakeEqImpulseResponses(EqFirStage& stage, const EqBandState& bands, const int32_t* channelModes,
                            CEqBandFilter* filtersA, CEqBandFilter* filtersB, double rate, bool linearPhase) noexcept {
  if (!stage.responses[0]) return;
  double* const responses[4] = {stage.responses[0].get(), stage.responses[1].get(), stage.responses[2].get(),
                                stage.responses[3].get()};
  MakeEqImpulseResponses(responses, stage.impulseLength, bands, channelModes, filtersA, filtersB, rate, linearPhase);
}

void MakeEqImpulseResponses(double* const* responses, int32_t n, const EqBandState& bands, const int32_t* channelModes,
                            CEqBandFilter* filtersA, CEqBandFilter* filtersB, double rate, bool linearPhase) noexcept {
  if (n < 1) return;
  // Builds run on any thread; the impulse decays through the denormal range in the long kernels.
  IDenormalGuard flushDenormals;
  for (int b = 0; b < EqBandState::kBands; ++b) {
    for (CEqBandFilter* filter : {&filtersA[b], &filtersB[b]}) {
      filter->Reset();
      filter->Setup(bands.type[b], bands.frequency[b], bands.gain[b], bands.q[b], bands.slope[b], rate, true, false);
    }
  }
  for (int r = 0; r < 4; ++r) {
    std::fill(responses[r], responses[r] + n, 0.0);
    responses[r][0] = 1.0;
  }
  const EqBandRouting routing{EqBandState::kBands, bands.active, bands.solo, channelModes};
  using R = EqFirStage::Response;
  // The mid/side bands have not run in the first pass, so the second one starts them afresh.
  FilterBandChain(routing, EqBandPass::kLeftRight, filtersA, filtersB, responses[R::kLeft], responses[R::kRight], n);
  FilterBandChain(routing, EqBandPass::kMidSide, filtersA, filtersB, responses[R::kMid], responses[R::kSide], n);
  ApplyKernelWindow(responses, 4, n, 0);
  if (linearPhase)
    for (int r = 0; r < 4; ++r) MakeLinearPhaseKernel(responses[r], n);
}

namespace {

bool FillPair(ConvolverImpulse& impulse, const double* first, const double* second, int32_t n) noexcept {
  impulse.SetChannelCount(2);
  if (impulse.SetLength(n) != n) return false;
  std::memcpy(impulse.Samples(0), first, sizeof(double) * static_cast<size_t>(n));
  std::memcpy(impulse.Samples(1), second, sizeof(double) * static_cast<size_t>(n));
  return true;
}

// The kernels' spectra in single precision: their rounding (about -130 dB of full scale) lies far
// below the window's own ripple, and at every kernel size the float transform and products beat
// the double ones, which take both channels in one complex pass.
constexpr bool kFloatSpectra = true;

int32_t LoadPair(CPartitionedConvolver& convolver, ConvolverImpulse& impulse, const double* first, const double* second,
                 int32_t n, int32_t fftSize) noexcept {
  if (!FillPair(impulse, first, second, n)) return 0;
  convolver.SetFloatSpectra(kFloatSpectra);
  return convolver.LoadImpulse(impulse, fftSize, 0, 0, false, false, false);
}

// The four responses of n samples into the pair and mid/side convolvers (FFT size 2 K); their
// latency as the stage runs them.
int32_t LoadConvolvers(CPartitionedConvolver& pair, CPartitionedConvolver& midSide, ConvolverImpulse& pairImpulse,
                       ConvolverImpulse& midSideImpulse, const std::unique_ptr<double[]>* responses, int32_t n,
                       int32_t kernelSize, bool linearPhase) noexcept {
  using R = EqFirStage::Response;
  const int32_t fftSize = 2 * kernelSize;
  int32_t latency = LoadPair(pair, pairImpulse, responses[R::kLeft].get(), responses[R::kRight].get(), n, fftSize);
  latency += LoadPair(midSide, midSideImpulse, responses[R::kMid].get(), responses[R::kSide].get(), n, fftSize);
  if (linearPhase) latency += 2 * (n / 2);  // the centres of the two symmetric kernels
  return latency;
}

// A convolver from silence, primed with n samples of it.
void Restart(CPartitionedConvolver& convolver, int32_t n) noexcept {
  convolver.Clear();
  convolver.PushInput(nullptr, n, 2);
}

}  // namespace

void EqFirStage::Clear() noexcept {
  // Convolvers that never had kernels installed (latency 0) hold nothing to align.
  for (CPartitionedConvolver* convolver : {pairConvolver.get(), midSideConvolver.get()}) {
    if (!convolver) continue;
    if (latency > 0)
      Restart(*convolver, impulseLength);
    else
      convolver->Clear();
  }
  for (CSampleRing& ring : dry) ring.Clear();
  SilenceHistory(*this);
  dryHold = 0;
}

void InstallEqFirKernels(EqFirStage& stage, bool resetConvolvers, bool force, bool linearPhase) noexcept {
  const int32_t n = stage.impulseLength;
  if (n < 1 || !stage.responses[0] || !stage.pairConvolver || !stage.midSideConvolver) return;
  CPartitionedConvolver& pair = *stage.pairConvolver;
  CPartitionedConvolver& midSide = *stage.midSideConvolver;
  if (resetConvolvers) {
    pair.ResetChannelLayout();
    midSide.ResetChannelLayout();
  }
  const int32_t latency = LoadConvolvers(pair, midSide, stage.pairImpulse, stage.midSideImpulse, stage.responses, n,
                                         stage.kernelSize, linearPhase);
  using R = EqFirStage::Response;
  const double delay =
      EqMidSideDelay(stage.responses[R::kMid].get(), stage.responses[R::kSide].get(), n, linearPhase);
  stage.linearPhase = linearPhase;
  stage.awaitingKernels = false;
  stage.dryHold = 0;
  if (latency == stage.latency && !force) {
    FollowMidSideKernels(stage, delay);
    return;
  }
  stage.latency = latency;
  for (CSampleRing& ring : stage.dry) ring.SetLength(std::min(EqFirStage::kDryCapacity, latency));
  Restart(pair, n);
  Restart(midSide, n);
  SilenceHistory(stage);
  stage.midSideDelay = delay;
}

bool BuildEqFirKernels(EqFirKernels& kernels, const EqBandState& bands, const int32_t* channelModes,
                       int32_t kernelSize, double rate, bool linearPhase, bool wholeConvolvers) noexcept {
  const int32_t n = kernelSize;
  if (n < 1) return false;
  if (kernels.kernelSize != n || !kernels.responses[3]) {
    kernels.kernelSize = 0;
    for (auto& response : kernels.responses) {
      response.reset(new (std::nothrow) double[static_cast<size_t>(n)]);
      if (!response) return false;
    }
    kernels.kernelSize = n;
  }
  kernels.rate = rate;
  kernels.linearPhase = linearPhase;
  kernels.convolvers = wholeConvolvers;
  using R = EqFirStage::Response;
  double* const r[4] = {kernels.responses[0].get(), kernels.responses[1].get(), kernels.responses[2].get(),
                        kernels.responses[3].get()};
  MakeEqImpulseResponses(r, n, bands, channelModes, kernels.filtersA, kernels.filtersB, rate, linearPhase);
  kernels.midSideDelay = EqMidSideDelay(r[R::kMid], r[R::kSide], n, linearPhase);
  if (!wholeConvolvers)
    return FillPair(kernels.impulse, r[R::kLeft], r[R::kRight], n) &&
           CPartitionedConvolver::PrepareKernel(kernels.pair, kernels.impulse, 2 * n, false, kFloatSpectra) &&
           FillPair(kernels.impulse, r[R::kMid], r[R::kSide], n) &&
           CPartitionedConvolver::PrepareKernel(kernels.midSide, kernels.impulse, 2 * n, false, kFloatSpectra);
  for (auto* convolver : {&kernels.pairConvolver, &kernels.midSideConvolver}) {
    if (!*convolver) convolver->reset(new (std::nothrow) CPartitionedConvolver);
    if (!*convolver) return false;
    (*convolver)->ResetChannelLayout();
  }
  CPartitionedConvolver& pair = *kernels.pairConvolver;
  CPartitionedConvolver& midSide = *kernels.midSideConvolver;
  LoadConvolvers(pair, midSide, kernels.impulse, kernels.impulse, kernels.responses, n, n, linearPhase);
  if (pair.PartitionCount() == 0 || midSide.PartitionCount() == 0) return false;
  Restart(pair, n);
  Restart(midSide, n);
  return true;
}

bool SwapEqFirKernels(EqFirStage& stage, EqFirKernels& kernels) noexcept {
  if (kernels.kernelSize != stage.kernelSize || kernels.linearPhase != stage.linearPhase) return false;
  if (kernels.convolvers) {
    if (!stage.awaitingKernels) return false;
    stage.pairConvolver.swap(kernels.pairConvolver);
    stage.midSideConvolver.swap(kernels.midSideConvolver);
    // The kernels now hold the old responses, of the old length.
    kernels.kernelSize = stage.impulseLength;
    stage.impulseLength = stage.kernelSize;
    stage.awaitingKernels = false;
    stage.dryHold = stage.latency;
    SilenceHistory(stage);
    std::swap(stage.midSideDelay, kernels.midSideDelay);
  } else {
    if (stage.awaitingKernels || kernels.kernelSize != stage.impulseLength || !stage.pairConvolver ||
        !stage.midSideConvolver || !stage.pairConvolver->Fits(kernels.pair) ||
        !stage.midSideConvolver->Fits(kernels.midSide))
      return false;
    stage.pairConvolver->SwapKernel(kernels.pair);
    stage.midSideConvolver->SwapKernel(kernels.midSide);
    const double before = stage.midSideDelay;
    FollowMidSideKernels(stage, kernels.midSideDelay);
    kernels.midSideDelay = before;
  }
  for (int r = 0; r < 4; ++r) stage.responses[r].swap(kernels.responses[r]);
  return true;
}
