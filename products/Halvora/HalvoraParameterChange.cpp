// The parameter-change operation: every parameter change and editor command ends here.
#include <cmath>
#include <cstring>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Halvora/Halvora.h"

using namespace halvora;

namespace {

// The trackers reloaded together: the minimum and maximum alerts of one quantity.
int PartnerAlert(int family) noexcept {
  switch (family) {
    case kILMin: return kILMax;
    case kILMax: return kILMin;
    case kILDialMin: return kILDialMax;
    case kILDialMax: return kILDialMin;
    case kSLMin: return kSLMax;
    case kSLMax: return kSLMin;
    case kMLMin: return kMLMax;
    case kMLMax: return kMLMin;
    default: return -1;
  }
}

}  // namespace

void Halvora::ApplyParameterChange(int index) {
  DeferredFileJob job;
  {
    IScopedLock lock(&instanceLock);
    if (inParameterChange) return;
    inParameterChange = true;
    if (index >= 0 && index < kNumParameters) HandleParameter(index);
    else if (index > kNumParameters && index <= kGraphCommand) HandleCommand(index);
    NoteEditorChange(index);
    inParameterChange = false;
    job.kind = deferredFileJob.kind;
    job.path.Set(deferredFileJob.path.Get());
    job.source = deferredFileJob.source;
    job.count = deferredFileJob.count;
    deferredFileJob.kind = DeferredFileJob::kNone;
  }
  // Files are written (and histories copied) once the lock is free again, so that the audio
  // thread never waits for them.
  RunDeferredFileJob(job);
}

bool Halvora::MouseHeld() const noexcept { return editor && editor->mouseDown; }

void Halvora::SetThroughControls(int index, double plain) {
  IParamValue* p = ParameterAt(index);
  if (!p) return;
  const double normalized = p->PlainToNormalized(plain);
  // The value goes in the parameter first, so that it holds when no control is bound to it.
  p->SetFromNormalized(normalized);
  if (editor) editor->EnterValueOnBoundControls(index, normalized);
  SendParameterValueToHost(index, normalized);
}

void Halvora::SetPreGain(double db) noexcept {
  preGainDb = db;
  preGainFactor = db > -144.0 ? std::exp(db * 0.11512925464970228) : 0.0;
}

void Halvora::ResetMeasurement() noexcept {
  LiveHistory().Clear();
  loudnessMeter->Reset();
  weightingFilters.ClearState();
  measureClock.seconds = measureClock.minutes = measureClock.hours = 0.0;
  limiter.ResetTruePeakMeters();
  for (auto& alert : alerts) alert.Clear();
  editorUpdates.fetch_or(kUpdateRestart);
  CaptureReadouts();
}

void Halvora::ReloadAlerts(int family) noexcept {
  for (int f : {family, PartnerAlert(family)}) {
    if (f < 0) continue;
    const int first = kFirstAlert + 3 * f;
    alerts[f].mode = static_cast<int>(ParameterAt(first)->value);
    alerts[f].threshold = ParameterAt(first + 1)->value;
    alerts[f].period = ParameterAt(first + 2)->value;
    alerts[f].Clear();
  }
}

void Halvora::OrderMeterLevel(int index) {
  const int base = index < kPeakOverLevel ? kLMOverLevel : kPeakOverLevel;
  double* levels = &meterLevel[index < kPeakOverLevel ? 0 : 7];
  const int i = index - base;  // 1 top .. 6 bottom
  double v = std::floor(10.0 * ParameterAt(index)->value + 0.5) / 10.0;
  levels[i] = v;
  if (MouseHeld()) {
    const double lower = i == 6 ? ParameterAt(base + 1)->minimum - 0.1 : levels[i + 1];
    const double upper = i == 1 ? ParameterAt(index)->maximum + 0.1 : levels[i - 1];
    if (v <= lower) {
      SetThroughControls(index, lower + 0.1);
      v = ParameterAt(index)->value;
    }
    if (v >= upper) {
      SetThroughControls(index, upper - 0.1);
      v = ParameterAt(index)->value;
    }
  }
  levels[i] = v;
}

void Halvora::StoreSetting(int index, double value) noexcept {
  const int n = static_cast<int>(value);
  switch (index) {
    case kToggleTooltips: tooltipsEnabled = n; break;
    case kSync: sync = n; break;
    case kPlay: play = n; break;
    case kDisplayMode: displayMode = n; break;
    case kSetup: setupMode = n; break;
    case kSetupPage: setupPage = n; break;
    case kGraphTimescale: graphTimescale = n; break;
    case kDistributionDisplayMode: distributionDisplayMode = n; break;
    case kChannelConfig: channelConfig = n; break;
    case kChannelRouting: channelRouting = n >= 0 && n < kChannelRoutings ? n : 0; break;
    case kUnitMode: lmUnitMode = n; break;
    case kRefOffset: referenceOffset = value; break;
    case kLoudnessTarget: ilTargetLevel = value; break;
    case kPeakLimit: maxPeakTargetLevel = value; break;
    case kGateMode: gatingMode = n; break;
    case kSLIntWindow: slIntegrationTime = value; break;
    case kMLIntWindow: mlIntegrationTime = value; break;
    case kWFilterMode: weightingMode = n; break;
    case kWFilterLCFreq: customLowCutFreq = value; break;
    case kWFilterLCSlope: customLowCutSlope = n; break;
    case kWFilterHCFreq: customHighCutFreq = value; break;
    case kWFilterHCSlope: customHighCutSlope = n; break;
    case kLRangeMode: loudnessRangeMode = n; break;
    case kTruePeakMode: peakMode = n; break;
    case kTimerMode: timerMode = n; break;
    case kScaleLabelModeLM: lmScale = n; break;
    case kScaleLabelModePK: peakScale = n; break;
    case kExportDecimalFormat: exportDecimalFormat = n; break;
    case kExportCsvSeparator: exportCsvDataSeparator = n; break;
    case kAutoExportLogCsv: autoExportLogCsv = n; break;
    case kEnableLimiter: enableLimiter = n; break;
    default:
      if (index >= kGraphScroll && index <= kGraphPSR) graphSwitch[index - kGraphScroll] = n;
      else if (index >= kFirstCsvExportFlag && index < kFirstCsvExportFlag + kCsvColumnCount)
        csvExport[index - kFirstCsvExportFlag] = n;
      break;
  }
}

void Halvora::HandleParameter(int index) {
  // The output parameters are stored from the service tick as well.
  const double value = ParameterAt(index)->LoadValue();
  const int n = static_cast<int>(value);
  switch (index) {
    case kGuiScale:
      if (n != guiScaleIndex) {
        guiScaleIndex = n;
        ApplyGuiScaleIndex(n);
        resizeRequest.store(0);
        resizePending.store(true);
      }
      return;
    case kGuiLayout:
      if (n != guiLayout) {
        guiLayout = n;
        ApplyGuiScaleIndex(guiScaleIndex);
        // A new scale still waiting re-lays out the controls anyway; only the window alone waits
        // for this one.
        if (!resizePending.load()) resizeRequest.store(4);
        resizePending.store(true);
      }
      return;
    case kPlay:
      play = n;
      SetUpLimiter();
      return;
    case kWriteAutomationData:
      // The read-outs reach the host as values, never inside an edit gesture (ServiceHost,
      // ReportOutputParameters).
      writeAutomationData = n;
      return;
    case kPreGain:
      if (value == preGainDb) return;
      SetPreGain(value);
      ResetMeasurement();
      return;
    case kChannelConfig:
      // Only a real change restarts the measurement: a state or preset load passes every value.
      if (n == channelConfig) return;
      channelConfig = n;
      ResetMeasurement();
      return;
    case kTimerMode: {
#if defined(QF_FORMAT_APP)
      if (n == 1) SetThroughControls(kTimerMode, 0.0);
#endif
      const int mode = static_cast<int>(ParameterAt(kTimerMode)->value);
      if (mode == timerMode) return;
      timerMode = mode;
      ResetMeasurement();
      return;
    }
    case kPeakLimit:
    case kTruePeakMode:
      StoreSetting(index, value);
      SetUpLimiter();
      CaptureReadouts();
      return;
    case kEnableLimiter:
      enableLimiter = n;
      SetUpLimiter();
      return;
    case kGateMode:
    case kSLIntWindow:
    case kMLIntWindow:
    case kWFilterMode:
    case kWFilterLCFreq:
    case kWFilterLCSlope:
    case kWFilterHCFreq:
    case kWFilterHCSlope: {
      // A state or preset load passes every value: only a real change sets the engine up.
      const EngineSettings before = CurrentEngineSettings();
      StoreSetting(index, value);
      SetUpEngine(before);
      return;
    }
    case kTrigger:
      // Exports run on the file thread; a "Trigger" from the host asks for nothing.
      return;
    default: break;
  }
  if (index >= kFirstAlert && index < kFirstAlert + 3 * kAlertCount) {
    ReloadAlerts((index - kFirstAlert) / 3);
    return;
  }
  if ((index > kLMOverLevel && index <= kMinValLM) || (index > kPeakOverLevel && index <= kMinValPK)) {
    OrderMeterLevel(index);
    return;
  }
  if (const int slot = ColourSlot(index); slot >= 0) {
    colourValue[slot] = n;
    colour[slot] = IArgbColour(255, (n >> 16) & 255, (n >> 8) & 255, n & 255);
    return;
  }
  StoreSetting(index, value);
}
