/*
 * Sets up and tears down a limiter with clipping, saturation and selectable oversampling, and
 * turns its parameters into settings for those parts. BuildProcessing allocates for the stored
 * rate and block size, then SetUpForSampleRate fits the parts to the current factor and
 * look-ahead, derives the latency and ends in UpdateLimiterSettings. ResetProcessing repeats both
 * when the host's rate or block size changes. They nest on instanceLock, so the same thread must
 * be able to take it again.
 */
#include "products/Drevik/Drevik.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/dsp/ChannelBuffers.h"
#include "framework/graphics/core/ProductEditor.h"

using namespace drevik;

const int32_t Drevik::kUniqueId = FourCharCode("QV18");

namespace {

constexpr IFxWrapperExtras kExtras{Drevik::kNumParameters, 0};

// The resampling filters' transition width (per cent of the cut-off) and stop-band attenuation,
// at every factor.
constexpr OversamplingDesign kDrevikOversampling{4.0, 63.0};

}  // namespace

// Readings at or below -144 dB print as "-INF", the floor at which UpdateLimiterSettings also
// takes a gain as zero. Longer text is cut to fit size, terminator included.
void DrevikReadoutText(double db, char* out, int size) noexcept {
  if (db <= -144)
    std::snprintf(out, size_t(size), "-INF");
  else
    std::snprintf(out, size_t(size), "%.2lf", db);
}

Drevik::Drevik(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), kInitialLatency, false, false, false, kExtras) {
  SetProductStrings("Quenfield", kEffectName, kVersionText);
  // The rate and block size the processing is built for; ResetProcessing compares the host's with
  // them to decide on a rebuild.
  storedRate = sampleRate;
  storedBlockSize = blockSize;
  inputCount = NumInputs();
  outputCount = NumOutputs();
  DeclareParameters();

  MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);

  // The chains and buffers come first, so that the default preset's settings are set up as a
  // host's would be.
  BuildProcessing();
  SetUpForSampleRate();
  SetUpProductPresets(this, *this, kNamedParameterTable);

  BuildEditor(editor);
  PushParametersToGui();
}

Drevik::~Drevik() {
  ReleaseOversamplingChains(oversampling);
  if (work) FreeChannelBuffers(work, kWorkBuffers);
}

void Drevik::BuildProcessing() {
  IScopedLock lock(&instanceLock);
  // The limiters' rings once for the longer look-ahead: a "Look Ahead" change allocates nothing.
  for (CSegmentLimiter& limiter : limiters) limiter.Init(storedRate, CSegmentLimiter::kLongLookAheadMs);
  CreateOversamplingChains(oversampling, storedRate, storedBlockSize, inputCount, outputCount, Factor(),
                           kDrevikOversampling, kLargestFactor);
  // The bypass line for the longest latency, the long look-ahead's at 1x: "OS Mode" and "Look
  // Ahead" changes then allocate nothing.
  ReserveLatency(LongestOversamplingLatency(oversampling) + limiters[0].Latency());
  const int32_t frames = std::max(storedBlockSize, OversamplingChain::kMinimumBlock);
  // An unchanged size keeps its buffers, which are only cleared below; a missing buffer is tried
  // again.
  if (frames != workFrames || !work) {
    if (work) FreeChannelBuffers(work, kWorkBuffers);
    work = AllocChannelBuffers(uint64_t(frames), kWorkBuffers);
    // A failed allocation leaves zero frames, so the count never promises memory that is not
    // there.
    workFrames = work ? frames : 0;
  }
  if (work) ClearChannelBuffers(work, uint64_t(workFrames), kWorkBuffers);
  processingBuilt = true;
}

void Drevik::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  inputCount = NumInputs();
  outputCount = NumOutputs();
  if (sampleRate != storedRate || blockSize != storedBlockSize) {
    storedRate = sampleRate;
    storedBlockSize = blockSize;
    BuildProcessing();
    SetUpForSampleRate();
  }
  ResetDspState();
}

// Reaches further than ResetDspState: the meter count, the published readings and the selected
// oversampling chain start over too.
void Drevik::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  for (CSegmentLimiter& limiter : limiters) limiter.Restart();
  for (CPeakHoldDetector& follower : followers) follower.Clear();
  meterCounter = 0;
  ResetOversamplingChain(oversampling.Selected());
  meterHandover.Publish(DrevikMeterReadings{});
}

void Drevik::SetUpForSampleRate() {
  IScopedLock lock(&instanceLock);
  // Before the first BuildProcessing there is nothing to set up, so an early call changes nothing.
  if (!processingBuilt) return;
  const double rate = ProcessingRate();
  const double ms = lookAhead ? CSegmentLimiter::kLongLookAheadMs : CSegmentLimiter::kShortLookAheadMs;
  for (CSegmentLimiter& limiter : limiters) limiter.Init(rate, ms);
  for (CSoftClipCurve& clip : clips) clip.divisor = CSegmentLimiter::kSixDbDivisor;  // the limiter's dB
  for (CSineSaturator& saturator : saturators) {
    saturator.divisor = CSineSaturator::kDivisor;
    saturator.SetAmount(0);
  }
  meterCounter = 0;
  // Counted in frames at the host's rate: 10 ms at 48000 Hz would be 480. The lower bound keeps a
  // very short period from becoming zero.
  meterPeriod = std::max(1, int32_t(kMeterPeriodMs * 0.001 * storedRate));
  SetUpMeterFollowers();
  SelectOversamplingFactor(oversampling, Factor());
  latencySamples = ComputeLatency();
  requestedLatency = latencySamples;  // the next block's, whether it processes or not
  UpdateLimiterSettings();
}

// The limiters run at the processing rate, so their delay is divided by the factor: 192 samples at
// 4x are 48 of the host's.
int Drevik::ComputeLatency() const noexcept {
  return OversamplingLatency() + limiters[0].Latency() / Factor();
}

void Drevik::UpdateLimiterSettings() noexcept {
  for (int c = 0; c < 2; ++c) {
    limiters[c].SetParameters(ceiling, gain, attack / 1000, release / 1000, autoRelease);
    clips[c].Setup(drive, ceiling, -drive);
    // A gain of 12 dB gives an amount of 1, and 6 dB gives 0.5.
    saturators[c].SetAmount(gain / 12);
  }
  auto factor = [](double db) { return db <= -144 ? 0.0 : std::pow(10.0, db / 20); };
  // Multiplying the factors adds the decibels: 6 dB of each gives about 3.98, or 12 dB.
  inputMeterGain = factor(gain) * factor(drive);
}

void Drevik::ResetDspState() noexcept {
  for (CSegmentLimiter& limiter : limiters) limiter.ClearDelay();
  for (CPeakHoldDetector& follower : followers) follower.Clear();
}

void Drevik::ReportLatencyToHost(int samples) { ReportLatencyForHost(samples, kLatencyAtOnceHosts); }

void Drevik::HelperThreadTick() {
  IFxWrapper::HelperThreadTick();
  ResetIdleOversamplingChains(oversampling);
}
