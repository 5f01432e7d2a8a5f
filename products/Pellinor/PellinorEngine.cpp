// The twelve-band engine: the band filters of the direct path, the FIR path's kernels, the band
// audition and the latency. Set-up and design run under the instance lock; ProcessEqCore runs on
// the audio thread inside the block and allocates nothing.
#include <algorithm>
#include <cstring>

#include "dsp/eq/BandChain.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Pellinor/Pellinor.h"

using namespace pellinor;

namespace {

constexpr double kListenMaxFrequency = 22000.0, kListenMaxGainDb = 30.0, kListenDamping = 0.5;

}  // namespace

void Pellinor::InitEqEngine() {
  for (CEqBandFilter* bank : {processingFilterA, processingFilterB, displayFilterA, displayFilterB})
    for (int b = 0; b < kBands; ++b) bank[b].Reset();
  workMemory.reset(new double[kWorkChannels * static_cast<size_t>(kEngineSlice)]());
  for (int c = 0; c < kWorkChannels; ++c) work[c] = workMemory.get() + c * static_cast<size_t>(kEngineSlice);
  for (CSampleRing& ring : inputMeterDelay) ring.Allocate(kMeterDelayCapacity, 0);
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

void Pellinor::ChannelModesAsRun(int32_t* modes) const noexcept {
  // One channel: a band on the left or the right acts on it, as on both.
  const bool mono = monoSignal || processingInputs < 2 || processingOutputs < 2;
  for (int b = 0; b < kBands; ++b) {
    const int32_t mode = bands.channelMode[b];
    modes[b] = mono && (mode == 1 || mode == 2) ? 0 : mode;
  }
}

void Pellinor::ProcessEqCore(const double* const* in, double* const* out, int frames) noexcept {
  int32_t modes[kBands];
  ChannelModesAsRun(modes);
  const EqBandRouting routing{kBands, bands.active, bands.solo, modes};
  const bool midSide = routing.RunsPass(EqBandPass::kMidSide);
  const bool firMode = IsFirMode(mirror.filterMode);
  const bool engaged = mirror.ab != 0;
  const double* inRight = processingInputs >= 2 && !monoSignal ? in[1] : in[0];
  for (int done = 0; done < frames; done += kEngineSlice) {
    const int n = std::min(kEngineSlice, frames - done);
    const size_t bytes = sizeof(double) * static_cast<size_t>(n);
    // The pair is filtered where it goes (the engine's outputs are never its inputs); a second
    // channel that does not go out is filtered in a work channel.
    double* x[2] = {out[0] + done, processingOutputs >= 2 ? out[1] + done : work[1]};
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

void Pellinor::DesignProcessingFilters(int band, bool smoothing, bool reset) noexcept {
  const int factor = mirror.osFactor;
  const double rate = sampleRate * factor;
  const int first = band < 0 ? 0 : band, last = band < 0 ? kBands - 1 : band;
  for (int b = first; b <= last; ++b) {
    for (CEqBandFilter* filter : {&processingFilterA[b], &processingFilterB[b]}) {
      filter->Setup(bands.type[b], bands.frequency[b], bands.gain[b], bands.q[b], bands.slope[b], rate, factor > 1,
                    smoothing);
      if (reset) filter->Reset();
    }
  }
}

void Pellinor::DesignDisplayFilters(int band) noexcept {
  const int first = band < 0 ? 0 : band, last = band < 0 ? kBands - 1 : band;
  for (int b = first; b <= last; ++b)
    for (CEqBandFilter* filter : {&displayFilterA[b], &displayFilterB[b]})
      filter->Setup(bands.type[b], bands.frequency[b], bands.gain[b], bands.q[b], bands.slope[b], 2.0 * sampleRate,
                    true, false);
}

void Pellinor::RebuildFirKernels() noexcept {
  if (!IsFirMode(mirror.filterMode)) return;
  // Kernels of a new size or phase start from silence, as the latency they brought.
  const bool fresh = fir.awaitingKernels;
  if (fresh && fir.impulseLength != fir.kernelSize && !fir.Allocate(fir.kernelSize)) return;
  int32_t modes[kBands];
  ChannelModesAsRun(modes);
  const bool linear = IsLinearPhaseMode(mirror.filterMode);
  // The display filters are borrowed at the processing rate and designed again for the display.
  MakeEqImpulseResponses(fir, bands, modes, displayFilterA, displayFilterB, sampleRate * mirror.osFactor, linear);
  for (int b = 0; b < kBands; ++b) {
    displayFilterA[b].Reset();
    displayFilterB[b].Reset();
  }
  DesignDisplayFilters(-1);
  InstallEqFirKernels(fir, fresh, fresh, linear);
  firHandover.Settle();
  UpdateLatency();
}

void Pellinor::StartFirKernels() noexcept {
  if (!IsFirMode(mirror.filterMode)) {
    // No kernels run: what was asked for before is outdated.
    firHandover.Settle();
    return;
  }
  fir.AwaitKernels(FirKernelSize(mirror.filterMode, mirror.osFactor), IsLinearPhaseMode(mirror.filterMode));
  RequestFirKernels();
  UpdateLatency();
}

void Pellinor::RequestFirKernels() noexcept {
  FirKernelRequest request;
  request.bands = bands;
  ChannelModesAsRun(request.channelModes);
  request.kernelSize = fir.kernelSize;
  request.rate = sampleRate * mirror.osFactor;
  request.linearPhase = IsLinearPhaseMode(mirror.filterMode);
  request.wholeConvolvers = fir.awaitingKernels;
  firHandover.Post(request);
}

bool Pellinor::KernelsBuiltInCall() noexcept {
  return !blocksRunning || RenderingOffline();
}

void Pellinor::CompleteDeferredBuilds() {
  IScopedLock lock(&instanceLock);
  if (firHandover.Pending()) RebuildFirKernels();
}

void Pellinor::BuildRequestedFirKernels() {
  // Convolvers of an earlier kernel size, given back by a swap, are freed here.
  auto freeConvolvers = [](EqFirKernels& kernels) {
    kernels.pairConvolver.reset();
    kernels.midSideConvolver.reset();
  };
  firHandover.Build(
      [&](const FirKernelRequest& r, EqFirKernels& kernels) {
        if (!r.wholeConvolvers) freeConvolvers(kernels);
        return BuildEqFirKernels(kernels, r.bands, r.channelModes, r.kernelSize, r.rate, r.linearPhase,
                                 r.wholeConvolvers);
      },
      freeConvolvers);
}

void Pellinor::TakeFirKernels() noexcept {
  // Kernels for another rate or filter mode than the one running go back to be built again.
  firHandover.Take([this](EqFirKernels& kernels) {
    if (!IsFirMode(mirror.filterMode) || kernels.rate != sampleRate * mirror.osFactor || !SwapEqFirKernels(fir, kernels))
      return false;
    displayUpdateDue = true;
    return true;
  });
}

int Pellinor::ComputeEqLatency() const noexcept {
  const int factor = std::max(1, mirror.osFactor);
  const int filterPart = IsFirMode(mirror.filterMode) ? fir.latency / factor : 0;
  return Oversampling().LatencySamples() + filterPart;
}

int Pellinor::LongestEqLatency() const noexcept {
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

void Pellinor::UpdateLatency() noexcept {
  pluginLatency = ComputeEqLatency();
  requestedLatency = pluginLatency;  // the next block's, whether it processes or not
  for (CSampleRing& ring : inputMeterDelay) {
    const int length = std::min(kMeterDelayCapacity, pluginLatency);
    if (ring.length == length) continue;
    ring.length = length;
    ring.position = 0;
  }
  preAnalyser.SetInputDelay(std::min(kAnalyserDelayCapacity, pluginLatency));
  postAnalyser.SetInputDelay(0);
}

void Pellinor::StartBandListen(double frequency, double gainDb) {
  listenOn = true;
  listenFrequency = std::min(frequency, kListenMaxFrequency);
  listenGain = std::min(gainDb, kListenMaxGainDb);
  DesignListen();
}

void Pellinor::StopBandListen() { listenOn = false; }

void Pellinor::DesignListen() noexcept {
  const double rate = sampleRate * mirror.osFactor;
  // Below the Nyquist frequency of low rates too: above it the sections would be unstable.
  const double frequency = std::min(listenFrequency, 0.45 * rate);
  for (AuditionSection& section : listen) section.design.Setup(kListenDamping, frequency, listenGain, rate);
}
