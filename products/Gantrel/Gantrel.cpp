// Construction, the reset and the set-up for a rate: the limiter and its latency, the meters,
// the read-out period and the bypass rings.
#include "products/Gantrel/Gantrel.h"

#include <algorithm>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/ProductEditor.h"

using namespace gantrel;

const int32_t Gantrel::kUniqueId = FourCharCode("QV25");

namespace {

constexpr double kRmsShortestWindowMs = 100, kRmsLongestWindowMs = 600, kRmsWindowMs = 600;
constexpr double kDialogShortWindowMs = 3000;
constexpr double kLowestRate = 1.0, kHighestRate = 1e6;

}  // namespace

Gantrel::Gantrel(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), kInitialLatency, false, true, false),
      valueStyle(12, nullptr, "Verdana") {
  xmlState = true;
  SetProductStrings("Quenfield", kEffectName, kVersionText);
  storedRate = sampleRate > kLowestRate && sampleRate <= kHighestRate ? sampleRate : 44100.0;
  storedBlockSize = blockSize;
  DefineParameters();
  IGraphics* graphics = MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);
  // A saved default preset's values reach the settings before the set-up reads them.
  SetUpProductPresets(this, *this, kPresetParameterTable);
  SetUpForSampleRate();
  BuildEditorLayout(graphics);
  PushParametersToGui();
  ShowModeLabels();
}

Gantrel::~Gantrel() {
  ebuMeter.Destroy();
  dialMeter.Destroy();
}

void Gantrel::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  // Only a new rate sets the meters up again: a new block size keeps the measurement. A rate the
  // meters cannot take keeps the set-up there is.
  storedBlockSize = blockSize;
  if (sampleRate == storedRate || !(sampleRate > kLowestRate && sampleRate <= kHighestRate)) return;
  storedRate = sampleRate;
  SetUpForSampleRate();
  // A set-up comes before the blocks it is for: what a host asks from here on is their delay.
  ApplyRequestedLatencyInBlock();
}

void Gantrel::SetUpForSampleRate() {
  IScopedLock lock(&instanceLock);
  const double rate = storedRate;
  limiter.SetSampleRate(rate, kLimiterWindow, 1, 1);
  SetLimiterParameters();
  rmsMeter.Init(kRmsShortestWindowMs, kRmsLongestWindowMs, rate);
  rmsMeter.SetWindow(kRmsWindowMs);
  rmsMeter.SetMode(RmsLevelMeter::kSum);
  ebuMeter.SetSampleRate(rate);
  dialMeter.SetSampleRate(rate, kDialogShortWindowMs);
  for (TruePeakFilter& f : outputPeaks) f.Init(rate);
  readoutPeriod = std::max(1, int(kReadoutPeriodMs * 0.001 * rate));
  readoutCounter = 0;
  // The rings hold the limiter's delay whether it is on or not, so that switching it on finds
  // them ready.
  const int delay = limiter.LatencySamples();
  bypassRingL.Allocate(delay, delay);
  bypassRingR.Allocate(delay, delay);
  ReserveLatency(delay);
  UpdateLatency();
}

void Gantrel::SetLimiterParameters() noexcept {
  // Threshold and ceiling both at the ceiling, true-peak detection, a window of 2 x 61 samples,
  // no rise smoothing and no auto release.
  const double ceiling = settings.tpCeiling;
  limiter.SetParameters(0, ceiling, ceiling, 0, 0, 0, 1, 4, kLimiterWindow / 2, 0, CStripLimiter::kTruePeak, 1);
}

void Gantrel::UpdateLatency() {
  latencySamples = settings.limiter ? limiter.LatencySamples() : 0;
  requestedLatency = latencySamples;  // the next block's, whether it processes or not
}

void Gantrel::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  // What the limiter and the bypass rings hold of the audio before goes; the measurement runs on
  // across a host's restart, as a meter's does.
  limiter.Clear();
  for (TruePeakFilter& f : outputPeaks) f.Clear();
  bypassRingL.SetLength(bypassRingL.length);
  bypassRingR.SetLength(bypassRingR.length);
}

void Gantrel::ActivationChanged(bool active) {
  IScopedLock lock(&instanceLock);
  IFxWrapper::ActivationChanged(active);
  if (active && settings.sync == 1 && HostId() == kWaveLabHostId) ResetAllMeters();
}

void Gantrel::ResetAllMeters() noexcept {
  rmsMeter.Reset();
  ebuMeter.Reset();
  dialMeter.Reset();
  limiter.ResetTruePeakMeters();
  for (TruePeakFilter& f : outputPeaks) f.ClearValues();
}

void Gantrel::GuiRefreshTick(IBounds*) { ShowReadouts(); }
