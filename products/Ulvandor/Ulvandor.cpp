// Construction, the reset and the engine's set-up for a rate: detectors, smoothers, delay rings
// and the two 50 ms ticks.
#include "products/Ulvandor/Ulvandor.h"

#include <algorithm>
#include <cmath>

#include "framework/core/FourCharCode.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/core/ProductEditor.h"

using namespace ulvandor;

#if defined(QF_FORMAT_APP)
// The program opens one stereo device pair: its inputs are channel 1.
const char* const Ulvandor::kChannelLayouts = "2-2";
#else
const char* const Ulvandor::kChannelLayouts = "1-1 2-2";
#endif
const int32_t Ulvandor::kUniqueId = FourCharCode("QV11");

namespace {

constexpr double kMuteFadeS = 0.1;
constexpr double kLowestRate = 1.0, kHighestRate = 1e6;

}  // namespace

Ulvandor::Ulvandor(void* hostContext)
    : IFxWrapper(hostContext, kNumParameters, kChannelLayouts, 1, kEffectName, "", "Quenfield", kVersion, kUniqueId,
                 FourCharCode("QVXL"), 0, false, true, false) {
  xmlState = true;
  SetProductStrings("Quenfield", kEffectName, kVersionText);
  storedRate = sampleRate >= kLowestRate && sampleRate <= kHighestRate ? sampleRate : 44100.0;
  storedBlockSize = blockSize;
  SetDefaults();
  DefineParameters();
  IGraphicsWin* graphics = MakeProductEditor(this, kEditorWidth, kEditorHeight, kEditorFrameRate);
  // A saved default preset's values reach the settings before the set-up reads them.
  SetUpProductPresets(this, *this, kPresetParameterTable);
  IScopedLock lock(&instanceLock);
  DeriveModerator();
  SetUpForSampleRate();
  requestedLatency = TargetLatency();
  BuildEditorLayout(graphics);
  PushParametersToGui();
  UpdateModeLayout();
}

Ulvandor::~Ulvandor() = default;

void Ulvandor::SetDefaults() noexcept {
  settings = Settings{};
  for (ChannelStrip& strip : strips) strip = ChannelStrip{};
}

void Ulvandor::ResetProcessing() {
  IScopedLock lock(&instanceLock);
  // Hosts reset often: at the same rate and block size every envelope and delay stays.
  if (sampleRate == storedRate && blockSize == storedBlockSize) return;
  storedBlockSize = blockSize;
  if (sampleRate == storedRate || sampleRate < kLowestRate || sampleRate > kHighestRate) return;
  storedRate = sampleRate;
  SetUpForSampleRate();
}

void Ulvandor::ClearProcessingHistory() {
  IScopedLock lock(&instanceLock);
  for (int k = 0; k < kChannels; ++k) {
    for (ChannelDetector* d : {&inputDetectors[k], &outputDetectors[k]}) d->Init(storedRate);
    for (PreDelayLine& line : delays[k]) line.Clear();
  }
  for (ChannelDetector& d : mainDetectors) d.Init(storedRate);
  RecomputeTimes();
  StartSmoothers();
  blocksRunning = false;
}

void Ulvandor::StartSmoothers() noexcept {
  // The mix starts where equally loud channels would have it, and the fades where the switches
  // stand: no channel fades in from silence after a set-up, and the first sample is heard.
  const int n = std::min(settings.channelCount + 1, kChannels);
  const bool sharing = settings.mixMode == kMixAutoBalanced || settings.mixMode == kMixPriority;
  bool anySolo = false;
  for (int k = 0; k < n; ++k) anySolo = anySolo || strips[k].solo != 0;
  for (int k = 0; k < kChannels; ++k) {
    gainSmoothers[k].Clear();
    muteSmoothers[k].Clear();
    gainSmoothers[k].envelope = k >= n ? 0.0 : sharing ? 1.0 / n : 1.0;
    muteSmoothers[k].envelope = (anySolo ? strips[k].solo != 0 : strips[k].mute == 0) ? 1.0 : 0.0;
    // Past any hold: a start above the first target moves down from the first sample.
    gainSmoothers[k].state = muteSmoothers[k].state = CPeakHoldDetector::kReleasing;
  }
}

void Ulvandor::SetUpForSampleRate() {
  const double fs = storedRate;
  const int delayLength = settings.preDelay * kPreDelayStep;
  for (int k = 0; k < kChannels; ++k) {
    inputDetectors[k].Init(fs);
    outputDetectors[k].Init(fs);
    muteSmoothers[k].Setup(kMuteFadeS, 0.0, kMuteFadeS, fs, kTimeBase);
    for (PreDelayLine& line : delays[k]) line.Allocate(fs, delayLength);
  }
  for (ChannelDetector& d : mainDetectors) d.Init(fs);
  RecomputeTimes();
  StartSmoothers();
  latencyTarget = TargetLatency();
  // "PreDelay" and the mode may change on a host's audio thread: the bypass line holds the longest.
  ReserveLatency(kLongestLatency);
  meterLimit = automationLimit = std::max(1, int(kTickMs * 0.001 * fs));
  meterCounter = automationCounter = 0;
}

void Ulvandor::RecomputeTimes() noexcept {
  const Settings& s = settings;
  for (int k = 0; k < kChannels; ++k) {
    inputDetectors[k].SetLevelTimes(s.attack, s.hold, s.release);
    outputDetectors[k].SetLevelTimes(s.attack, s.hold, s.release);
    gainSmoothers[k].Setup(s.attack, s.hold, s.release, storedRate, kTimeBase);
    for (PreDelayLine& line : delays[k])
      if (line.Length() != s.preDelay * kPreDelayStep) line.SetLength(s.preDelay * kPreDelayStep);
  }
  for (ChannelDetector& d : mainDetectors) d.SetLevelTimes(s.attack, s.hold, s.release);
}

int Ulvandor::TargetLatency() const noexcept {
  // A sender passes its track through undelayed.
  return settings.pluginMode <= kExtMixer ? settings.preDelay * kPreDelayStep : 0;
}

void Ulvandor::WriteStrengthAutomation() noexcept {
  OutputParameterService::ValueSet set;
  const int n = std::min(settings.channelCount + 1, kChannels);
  for (int k = 0; k < n; ++k) {
    const double v = std::fabs(gainSmoothers[k].envelope);
    set.Add(kFirstStrengthOutput + k, v <= 6.309e-8 ? kSilenceDb : LinearToDb(v));
  }
  outputs.Publish(*this, set);
}

void Ulvandor::HelperThreadTick() {
  outputs.Send(*this);
  IFxWrapper::HelperThreadTick();
}

void Ulvandor::ReportOutputParameters(OutputParameterSink& sink) { outputs.Report(*this, sink); }
