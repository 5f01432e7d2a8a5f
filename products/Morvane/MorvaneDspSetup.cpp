// Set-up of the audio path: the one-time set-up, the re-configuration for a rate, an
// oversampling factor and a quality mode, the engine settings, the band designs and the latency.
// Everything here allocates or redesigns, so it runs under the instance lock and never inside a
// real-time block; an engine asked for while blocks run is built on the background tick without
// the lock and taken up by a block, which then only follows it (FollowEngine allocates nothing).
#include <algorithm>
#include <cmath>

#include "framework/core/HostIdentification.h"
#include "framework/core/IScopedLock.h"
#include "framework/dsp/ChannelBuffers.h"
#include "framework/dsp/ProcessingLatency.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Morvane/Morvane.h"

using namespace morvane;

int Morvane::OversamplingFactor(int osMode) noexcept { return OversamplingFactorFromIndex(osMode); }

void Morvane::InitDsp() {
  FreeBufferSets();
  for (double**& set : bufferSets) {
    set = AllocChannelBuffers(kSliceFrames, kBufferChannels);
    if (set) ClearChannelBuffers(set, kSliceFrames, kBufferChannels);
  }
  for (auto* bank : {detectorBank, monitorBank, curveBank}) {
    for (int c = 0; c < 2; ++c) {
      for (CEqBandFilter& filter : bank[c]) {
        filter.correctionOn = false;
        filter.Reset();
      }
    }
  }
  oversampling = OversamplingFactor(mirror.osMode);
  quality = mirror.vrdQuality;
  auditionOn = false;
  auditionFrequency = 1000.0;
  auditionGain = 0.0;
  for (AuditionSection& section : audition) section = AuditionSection{};
  DesignAudition();
  for (CSpectrumAnalyser* analyser : {&inputAnalyser, &outputAnalyser}) {
    // Ready once set up: only a ready analyser makes curves for the graph.
    analyser->enabled = analyser->Setup(kAnalyserBins, 4, 2, 2, kAnalyserDelayCapacity, processingRate);
    analyser->SetDecay(1.0, kEditorFrameRate);
  }
  analysersIdle = true;
  for (MonitorDelayLine* ring : {inputMeterDelay, deltaDelay, monitorDelay, auditionDelay})
    for (int c = 0; c < 2; ++c) ring[c].Allocate(kRingCapacity, 0);
  // The level match's ring holds the longest latency of any engine, so that following one that
  // a block took up allocates nothing.
  levelMatch.Setup(mirror.fennickLiteMode, kRingCapacity, processingRate);
  // So does the bypass line: an engine a block takes up then allocates nothing there either.
  ReserveLatency(kRingCapacity);
  levelMatchMode = levelMatchLength = -1;
  SetUpForSampleRate(processingRate, maxBlockSize, oversampling, quality);
}

MorvaneEngineSetting Morvane::ProcessingModeSetting() {
  int osMode = mirror.osMode;
  int mode = mirror.vrdQuality;
  if (RenderingOffline()) {
    // "1:1" keeps the online setting; the others name their own.
    if (mirror.osModeOffline > 0) osMode = mirror.osModeOffline - 1;
    if (mirror.vrdQualityOffline >= 1) mode = mirror.vrdQualityOffline - 1;
  }
  return {processingRate, OversamplingFactor(osMode), mode, mirror.linkQualityToRate == 1};
}

void Morvane::ApplyProcessingMode() {
  const MorvaneEngineSetting setting = ProcessingModeSetting();
  processingModePending = false;
  SetUpForSampleRate(processingRate, maxBlockSize, setting.factor, setting.quality);
  ApplyEditorFrameRate(RenderingOffline());
}

void Morvane::ApplyEditorFrameRate(bool offline) {
  editorFrameRate = offline ? kOfflineFrameRate : kEditorFrameRate;
  if (editor) editor->SetFrameRate(static_cast<int>(editorFrameRate));
}

void Morvane::SetUpForSampleRate(double rate, int, int factor, int qualityMode) {
  IScopedLock lock(&instanceLock);
  // The detector filters' history means nothing at another processing rate.
  const bool newProcessingRate = factor * rate != oversampling * processingRate;
  processingRate.store(rate, std::memory_order_relaxed);
  for (CSpectrumAnalyser* analyser : {&inputAnalyser, &outputAnalyser}) {
    if (std::trunc(analyser->sampleRate) != std::trunc(rate))
      analyser->enabled = analyser->Setup(kAnalyserBins, 4, 2, 2, kAnalyserDelayCapacity, rate);
  }
  SetUpEngine(factor, qualityMode);
  SetUpMeters();
  DesignAudition();
  DesignCurveBands(-1);
  FollowEngine(newProcessingRate);
}

void Morvane::FollowEngine(bool newProcessingRate) noexcept {
  oversampling = engine->setting.factor;
  quality = engine->setting.quality;
  // Asked for with the engine, not by the processing: the next block makes it the latency also
  // when it only passes the host's bypass through or has no input to process.
  latencySamples = ComputeLatency();
  requestedLatency = latencySamples;
  DesignProcessingBands(-1, newProcessingRate);
  ConfigureDynamics();
}

void Morvane::SetUpMeters() {
  // At least one sample per refresh: below 60 Hz the period would be 0.
  refreshPeriodSamples = std::max(1, static_cast<int>(refreshPeriodMs * 0.001 * processingRate));
  refreshCounter = 0;
  mainMeters.channelMode = mirror.mainMeterChannelMode;
  SetUpMainMeters(mainMeters, mirror.mainMeterMode, processingRate);
}

void Morvane::SetUpEngine(int factor, int qualityMode) {
  engine->Build({processingRate, factor, qualityMode, mirror.linkQualityToRate == 1});
  // What was asked for before is set up or outdated.
  engineHandover.Settle();
}

void Morvane::RequestEngine(const MorvaneEngineSetting& setting) {
  // Back to the engine that runs: nothing to build, and what was asked for before is outdated.
  if (setting == engine->setting)
    engineHandover.Settle();
  else
    engineHandover.Post(setting);
}

void Morvane::BuildRequestedEngine() {
  engineHandover.Build(
      [](const MorvaneEngineSetting& setting, std::unique_ptr<MorvaneEngine>& built) {
        // An engine a block gave back in exchange is freed here, not on the audio thread.
        built.reset(new (std::nothrow) MorvaneEngine);
        if (!built) return false;
        built->Build(setting);
        return true;
      },
      [](std::unique_ptr<MorvaneEngine>& built) { built.reset(); });
  // While no block holds the lock (the host is not processing), the tick takes the engine up.
  if (engineHandover.Ready() && instanceLock.TryEnter()) {
    TakeRequestedEngine();
    instanceLock.Leave();
  }
}

void Morvane::TakeRequestedEngine() noexcept {
  engineHandover.Take([this](std::unique_ptr<MorvaneEngine>& built) {
    if (!built) return false;
    const bool newProcessingRate = built->setting.factor != oversampling;
    engine.swap(built);
    FollowEngine(newProcessingRate);
    displayDataChanged.store(true, std::memory_order_relaxed);
    return true;
  });
}

void Morvane::CompleteDeferredBuilds() {
  IScopedLock lock(&instanceLock);
  if (!engineHandover.Pending()) return;
  const MorvaneEngineSetting setting = engineHandover.Newest();
  SetUpForSampleRate(processingRate, maxBlockSize, setting.factor, setting.quality);
}

void Morvane::HelperThreadTick() {
  BuildRequestedEngine();
  IFxWrapper::HelperThreadTick();
}

int Morvane::ComputeLatency() const noexcept {
  const CSpectralDynamics& dynamics = engine->dynamics;
  return ComputeProcessingLatency(engine->oversampler, dynamics.Convolver(), dynamics.IsReady(), dynamics.FrameSize());
}

void Morvane::ConfigureDynamics() {
  const MorvaneMirrors& m = mirror;
  CSpectralDynamics& dynamics = engine->dynamics;
  dynamics.SetTimes(m.vrdAttack, m.vrdRelease);
  dynamics.SetThreshold(m.vrdThreshold);
  dynamics.selectivity = std::pow(m.vrdSelectivity / 100.0, 2.0 / oversampling);
  dynamics.slope = m.vrdSlope;
  dynamics.channelLink = m.vrdChannelLink / 100.0 * 0.5;
  dynamics.SetStrength(m.vrdGrStrength);
  dynamics.SetMaxReduction(m.vrdMaxGr);
  dynamics.slopeReadoutEnabled = m.showSpectrumSlope != 0;
  RenewLevelMatch();
  const int length = std::min(kRingCapacity, latencySamples);
  for (MonitorDelayLine* ring : {inputMeterDelay, deltaDelay, monitorDelay, auditionDelay}) {
    for (int c = 0; c < 2; ++c) {
      if (ring[c].length == length) continue;
      ring[c].length = length;
      ring[c].position = 0;
    }
  }
  inputAnalyser.SetInputDelay(std::min(kAnalyserDelayCapacity, latencySamples));
  outputAnalyser.SetInputDelay(0);
  mainMeters.meterA.Reset();
  mainMeters.meterB.Reset();
  inputAnalyser.Reset();
  outputAnalyser.Reset();
}

void Morvane::RenewLevelMatch() {
  // A new follower starts from silence; the same settings keep its envelopes running.
  if (levelMatchMode == mirror.fennickLiteMode && levelMatchLength == latencySamples) return;
  if (levelMatch.Setup(mirror.fennickLiteMode, latencySamples, processingRate)) {
    levelMatchMode = mirror.fennickLiteMode;
    levelMatchLength = latencySamples;
  }
}

void Morvane::DesignProcessingBands(int band, bool resetAfterDesign) noexcept {
  const double rate = oversampling * processingRate;
  const bool oversampled = oversampling > 1;
  const int first = band < 0 ? 0 : band, last = band < 0 ? kBands - 1 : band;
  for (int b = first; b <= last; ++b) {
    for (int c = 0; c < 2; ++c) {
      detectorBank[c][b].Setup(bands.curveType[b], bands.frequency[b], bands.gain[b], bands.q[b], bands.slope[b], rate,
                               oversampled, false);
      monitorBank[c][b].Setup(bands.curveType[b], bands.frequency[b], bands.gain[b], bands.q[b], bands.slope[b],
                              processingRate, false, false);
      if (resetAfterDesign && band < 0) {
        detectorBank[c][b].Reset();
        monitorBank[c][b].Reset();
      }
    }
  }
  inputAnalyser.SetInputDelay(std::min(kAnalyserDelayCapacity, ComputeLatency()));
}

void Morvane::DesignCurveBands(int band) noexcept {
  const int first = band < 0 ? 0 : band, last = band < 0 ? kBands - 1 : band;
  for (int b = first; b <= last; ++b) {
    for (int c = 0; c < 2; ++c)
      curveBank[c][b].Setup(bands.curveType[b], bands.frequency[b], bands.gain[b], bands.q[b], bands.slope[b],
                            2.0 * processingRate, true, false);
  }
}

void Morvane::ReportLatency(int samples) {
  // These hosts want to hear of a new latency at once; the others learn it at the next block.
  static const int kImmediateHosts[] = {HostIdFromName("presonus"), HostIdFromName("fruity"),
                                        HostIdFromName("waveform"), HostIdFromName("sadie"),
                                        HostIdFromName("logic")};
  ReportLatencyForHost(samples, kImmediateHosts);
}

void Morvane::ReportLatencyOnActivation(int samples) {
  if (FormatId() == kFormatAU) return;
  if (HostId() == HostIdFromName("live") && !RenderingOffline()) return;
  if (HostId() == HostIdFromName("presonus")) return;
  if (samples == latency) return;
  requestedLatency = samples;
  ChangeLatency(samples);
}
