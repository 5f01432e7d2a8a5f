// The twelve-band engine: the band filters of the direct path, the FIR path's kernels, the band
// audition and the latency. Set-up and design run under the owner's instance lock; ProcessEqCore
// runs on the audio thread inside the block and allocates nothing.
#include "products/Pellinor/dsp/EqEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dsp/eq/BandChain.h"

namespace {

constexpr double kListenMaxFrequency = 22000.0, kListenMaxGainDb = 30.0, kListenDamping = 0.5;

}  // namespace

int WholeParameterValue(double value) noexcept {
  return value > -2147483649.0 && value < 2147483648.0 ? static_cast<int>(value) : INT32_MIN;
}

double RoundedParameterValue(double value, double steps) noexcept { return std::floor(value * steps + 0.5) / steps; }

EqBandValueChange EqEngine::ApplyBandValue(int b, int field, double v) noexcept {
  EqBandValueChange change;
  if (b < 0 || b >= kEqBands) return change;
  const int whole = WholeParameterValue(v);
  auto store = [](auto& value, auto next) {
    if (value == next) return false;
    value = next;
    return true;
  };
  change.band = b;
  switch (field) {
    case kBandActive:
      if (!store(bands.active[b], whole)) return change;
      ResetProcessingFilters();
      // A band switched on is designed whatever its state was while it was off.
      change.changed = change.processing = change.display = true;
      return change;
    case kBandType:
      // The types end at 15; a value beyond them (from a state of another build) is the first.
      if (!store(bands.type[b], whole > 15 || whole < 0 ? 0 : whole)) return change;
      ResetProcessingFilters();
      break;
    case kBandChannelMode:
      if (!store(bands.channelMode[b], whole)) return change;
      ResetProcessingFilters();
      break;
    case kBandSlope:
      if (!store(bands.slope[b], whole)) return change;
      ResetProcessingFilters();
      break;
    case kBandGain:
      if (!store(bands.gain[b], RoundedParameterValue(v, 100.0))) return change;
      break;
    case kBandFrequency:
      if (!store(bands.frequency[b], RoundedParameterValue(v, 1000.0))) return change;
      break;
    case kBandQ:
      if (!store(bands.q[b], RoundedParameterValue(v, 1000.0))) return change;
      break;
    case kBandSolo:
      if (!store(bands.solo[b], whole)) return change;
      // Solo shapes the direct path only; the kernels follow the bands that take part.
      change.changed = true;
      change.processing = IsFirMode(eqSettings.filterMode);
      change.band = -1;
      return change;
    default: return change;
  }
  change.changed = change.display = true;
  change.processing = bands.active[b] != 0;
  return change;
}

void EqEngine::ResetProcessingFilters() noexcept {
  // A band's new type, slope, channel or state would ring through the others' history too.
  for (int i = 0; i < kEqBands; ++i) {
    processingFilterA[i].Reset();
    processingFilterB[i].Reset();
  }
}

void EqEngine::RedesignBands(int band, bool display, bool processing, bool reset, bool kernelsStarted) noexcept {
  if (display) DesignDisplayFilters(band);
  if (!processing) return;
  DesignProcessingFilters(band, blocksRunning, reset);
  if (IsFirMode(eqSettings.filterMode) && !kernelsStarted) RequestFirKernels();
}

void EqEngine::FollowOversamplingFactor() noexcept {
  SelectOversamplingFactor(oversamplingChains, eqSettings.osFactor);
  DesignListen();
  StartFirKernels();
}

void EqEngine::InitEqEngine() {
  for (CEqBandFilter* bank : {processingFilterA, processingFilterB, displayFilterA, displayFilterB})
    for (int b = 0; b < kEqBands; ++b) bank[b].Reset();
  spareChannel.reset(new double[kEngineSlice]());
  fir.Allocate(FirKernelSize(0, 1));
  listenOn = false;
  listenFrequency = 10.0;
  listenGain = 0.0;
  for (AuditionSection& section : listen) section = AuditionSection{};
  SetUpForSampleRate();
  // Later parameter changes glide to their values.
  DesignProcessingFilters(-1, true, false);
  engineReady = true;
}

void EqEngine::SetUpEqEngine(int sliceFrames) {
  DesignProcessingFilters(-1, false, false);
  DesignDisplayFilters(-1);
  DesignListen();
  CreateOversamplingChains(oversamplingChains, eqHostRate, sliceFrames, processingInputs, processingOutputs,
                           eqSettings.osFactor);
  StartFirKernels();
}

void EqEngine::ClearEqEngine() noexcept {
  blocksRunning = false;
  // Nothing of the settings before is heard after a restart: a glide ends where it was going.
  for (CEqBandFilter* filters : {processingFilterA, processingFilterB}) {
    for (int b = 0; b < kEqBands; ++b) {
      filters[b].EndGlide();
      filters[b].Reset();
    }
  }
  for (AuditionSection& section : listen) section.y1 = section.y2 = 0;
  // Kernels in the hand-over or being built stay where they are: only the running ones restart.
  fir.Clear();
  ResetOversamplingChain(Oversampling());
}

void EqEngine::ChannelModesAsRun(int32_t* modes) const noexcept {
  // One channel: a band on the left or the right acts on it, as on both.
  const bool mono = monoSignal || processingInputs < 2 || processingOutputs < 2;
  for (int b = 0; b < kEqBands; ++b) {
    const int32_t mode = bands.channelMode[b];
    modes[b] = mono && (mode == 1 || mode == 2) ? 0 : mode;
  }
}

void EqEngine::ProcessEqCore(const double* const* in, double* const* out, int frames) noexcept {
  int32_t modes[kEqBands];
  ChannelModesAsRun(modes);
  const EqBandRouting routing{kEqBands, bands.active, bands.solo, modes};
  const bool midSide = routing.RunsPass(EqBandPass::kMidSide);
  const bool firMode = IsFirMode(eqSettings.filterMode);
  const bool engaged = eqSettings.ab != 0;
  const double* inRight = processingInputs >= 2 && !monoSignal ? in[1] : in[0];
  for (int done = 0; done < frames; done += kEngineSlice) {
    const int n = std::min(kEngineSlice, frames - done);
    const size_t bytes = sizeof(double) * static_cast<size_t>(n);
    // The pair is filtered where it goes (the engine's outputs are never its inputs); a second
    // channel that does not go out is filtered in a work channel.
    double* x[2] = {out[0] + done, processingOutputs >= 2 ? out[1] + done : spareChannel.get()};
    std::memcpy(x[0], in[0] + done, bytes);
    std::memcpy(x[1], inRight + done, bytes);
    if (firMode) {
      fir.Process(x[0], x[1], n, engaged && !listenOn);
      if (listenOn) ProcessAuditionSections(listen, x, x, n);
    } else if (listenOn) {
      ProcessAuditionSections(listen, x, x, n);
    } else {
      FilterBandChain(routing, EqBandPass::kLeftRight, processingFilterA, processingFilterB, x[0], x[1], n);
      // Without a mid or side band the pair is not converted, so that it passes bit for bit.
      if (midSide) {
        for (int i = 0; i < n; ++i) {
          const double l = x[0][i], r = x[1][i];
          x[0][i] = (l + r) * 0.5;
          x[1][i] = (l - r) * 0.5;
        }
        FilterBandChain(routing, EqBandPass::kMidSide, processingFilterA, processingFilterB, x[0], x[1], n);
        for (int i = 0; i < n; ++i) {
          const double m = x[0][i], s = x[1][i];
          x[0][i] = m + s;
          x[1][i] = m - s;
        }
      }
      // The bands have run, so that their state stays continuous; the dry signal is heard.
      if (!engaged) {
        std::memcpy(x[0], in[0] + done, bytes);
        std::memcpy(x[1], inRight + done, bytes);
      }
    }
  }
}

void EqEngine::DesignProcessingFilters(int band, bool smoothing, bool reset) noexcept {
  const int factor = eqSettings.osFactor;
  const double rate = eqHostRate * factor;
  const int first = band < 0 ? 0 : band, last = band < 0 ? kEqBands - 1 : band;
  for (int b = first; b <= last; ++b) {
    for (CEqBandFilter* filter : {&processingFilterA[b], &processingFilterB[b]}) {
      filter->Setup(bands.type[b], bands.frequency[b], bands.gain[b], bands.q[b], bands.slope[b], rate, factor > 1,
                    smoothing);
      if (reset) filter->Reset();
    }
  }
}

void EqEngine::DesignDisplayFilters(int band) noexcept {
  const int first = band < 0 ? 0 : band, last = band < 0 ? kEqBands - 1 : band;
  for (int b = first; b <= last; ++b)
    for (CEqBandFilter* filter : {&displayFilterA[b], &displayFilterB[b]})
      filter->Setup(bands.type[b], bands.frequency[b], bands.gain[b], bands.q[b], bands.slope[b], 2.0 * eqHostRate,
                    true, false);
}

void EqEngine::RebuildFirKernels() noexcept {
  if (!IsFirMode(eqSettings.filterMode)) return;
  // Kernels of a new size or phase start from silence, as the latency they brought.
  const bool fresh = fir.awaitingKernels;
  if (fresh && fir.impulseLength != fir.kernelSize && !fir.Allocate(fir.kernelSize)) return;
  int32_t modes[kEqBands];
  ChannelModesAsRun(modes);
  const bool linear = IsLinearPhaseMode(eqSettings.filterMode);
  // The display filters are borrowed at the processing rate and designed again for the display.
  MakeEqImpulseResponses(fir, bands, modes, displayFilterA, displayFilterB, eqHostRate * eqSettings.osFactor, linear);
  for (int b = 0; b < kEqBands; ++b) {
    displayFilterA[b].Reset();
    displayFilterB[b].Reset();
  }
  DesignDisplayFilters(-1);
  InstallEqFirKernels(fir, fresh, fresh, linear);
  firHandover.Settle();
  UpdateLatency();
}

void EqEngine::StartFirKernels() noexcept {
  if (!IsFirMode(eqSettings.filterMode)) {
    // No kernels run: what was asked for before is outdated.
    firHandover.Settle();
    return;
  }
  fir.AwaitKernels(FirKernelSize(eqSettings.filterMode, eqSettings.osFactor), IsLinearPhaseMode(eqSettings.filterMode));
  RequestFirKernels();
  UpdateLatency();
}

void EqEngine::RequestFirKernels() noexcept {
  FirKernelRequest request;
  request.bands = bands;
  ChannelModesAsRun(request.channelModes);
  request.kernelSize = fir.kernelSize;
  request.rate = eqHostRate * eqSettings.osFactor;
  request.linearPhase = IsLinearPhaseMode(eqSettings.filterMode);
  request.wholeConvolvers = fir.awaitingKernels;
  firHandover.Post(request);
}

void EqEngine::BuildRequestedFirKernels(bool waitForBuilder) {
  // Convolvers of an earlier kernel size, given back by a swap, are freed here.
  auto freeConvolvers = [](EqFirKernels& kernels) {
    kernels.pairConvolver.reset();
    kernels.midSideConvolver.reset();
  };
  auto build = [&](const FirKernelRequest& r, EqFirKernels& kernels) {
    if (!r.wholeConvolvers) freeConvolvers(kernels);
    return BuildEqFirKernels(kernels, r.bands, r.channelModes, r.kernelSize, r.rate, r.linearPhase, r.wholeConvolvers);
  };
  if (waitForBuilder)
    firHandover.BuildNewest(build, freeConvolvers);
  else
    firHandover.Build(build, freeConvolvers);
}

bool EqEngine::TakeFirKernels() noexcept {
  // Kernels for another rate or filter mode than the one running go back to be built again.
  return firHandover.Take([this](EqFirKernels& kernels) {
    return IsFirMode(eqSettings.filterMode) && kernels.rate == eqHostRate * eqSettings.osFactor &&
           SwapEqFirKernels(fir, kernels);
  });
}

int EqEngine::ComputeEqLatency() const noexcept {
  const int factor = std::max(1, eqSettings.osFactor);
  const int filterPart = IsFirMode(eqSettings.filterMode) ? fir.latency / factor : 0;
  return Oversampling().LatencySamples() + filterPart;
}

int EqEngine::LongestEqLatency() const noexcept {
  int longest = 0;
  for (int i = 0; i < oversamplingChains.count; ++i) {
    const int factor = OversamplingChainSet::kFactors[i];
    for (int mode = 1; IsFirMode(mode); ++mode) {
      const int filterPart = EqFirLatency(FirKernelSize(mode, factor), IsLinearPhaseMode(mode)) / factor;
      longest = std::max(longest, oversamplingChains.chains[i].LatencySamples() + filterPart);
    }
  }
  return longest;
}

void EqEngine::StartBandListen(double frequency, double gainDb) {
  listenOn = true;
  listenFrequency = std::min(frequency, kListenMaxFrequency);
  listenGain = std::min(gainDb, kListenMaxGainDb);
  DesignListen();
}

void EqEngine::StopBandListen() { listenOn = false; }

void EqEngine::DesignListen() noexcept {
  const double rate = eqHostRate * eqSettings.osFactor;
  // Below the Nyquist frequency of low rates too: above it the sections would be unstable.
  const double frequency = std::min(listenFrequency, 0.45 * rate);
  for (AuditionSection& section : listen) section.design.Setup(kListenDamping, frequency, listenGain, rate);
}
