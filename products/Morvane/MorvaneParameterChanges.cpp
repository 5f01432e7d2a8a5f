// The parameter-change operation: the mirrors, the band designs, the engine settings, the
// processing mode and the latency, the A/B store, the GUI scale and the editor's control codes.
// Runs under the instance lock (re-entrant: the entries it makes itself come back through here).
#include <algorithm>
#include <cmath>

#include "framework/core/IScopedLock.h"
#include "framework/dsp/CEqBandFilter.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Morvane/Morvane.h"

using namespace morvane;

namespace {

double Rounded(double value, double steps) { return std::floor(value * steps + 0.5) / steps; }

}  // namespace

bool Morvane::UserPressHeld() const noexcept { return editor && editor->GestureHeld(); }

void Morvane::ChangeProcessingMode() {
  if (RenderingOffline()) {
    // A render keeps the oversampling factor it started with ("OS Mode" waits for the next reset,
    // activation or online change); a quality change reconfigures the engine at once, as nothing
    // waits for a render's block.
    processingModePending = true;
    MorvaneEngineSetting setting = ProcessingModeSetting();
    setting.factor = oversampling;
    if (!(setting == engine->setting)) SetUpForSampleRate(processingRate, maxBlockSize, setting.factor, setting.quality);
    return;
  }
  // Before any block since the last reset or activation (a session's values) nothing was heard
  // yet: set up at once. The first block's own changes are on the host's audio thread, which
  // must not wait for a set-up: the tick builds it, as while blocks run.
  if (!blocksRunning && !ChangesOnAudioThread()) {
    ApplyProcessingMode();
    return;
  }
  processingModePending = false;
  RequestEngine(ProcessingModeSetting());
  ApplyEditorFrameRate(false);
}

void Morvane::ClearProcessingBanks() noexcept {
  // Designs keep the filters' history, so banks nothing has run through since their last reset
  // are still clear: a host's burst of changes (automation, a preset) resets them once.
  if (processingBanksClear) return;
  for (int c = 0; c < 2; ++c) {
    for (CEqBandFilter& filter : detectorBank[c]) filter.Reset();
    for (CEqBandFilter& filter : monitorBank[c]) filter.Reset();
  }
  processingBanksClear = true;
}

void Morvane::ApplyBandParameterChange(int index) {
  const int b = (index - kFilterActive) / kFilterParams;
  const double v = ParameterAt(index)->value;
  const int whole = static_cast<int>(v);
  auto resetProcessingBanks = [this] { ClearProcessingBanks(); };
  switch ((index - kFilterActive) % kFilterParams + kFilterActive) {
    case kFilterActive:
      if (whole == bands.active[b]) return;
      bands.active[b] = whole;
      resetProcessingBanks();
      // A band switched on is designed whatever its state was while it was off.
      DesignProcessingBands(b, false);
      DesignCurveBands(b);
      return;
    case kFilterType: {
      const int type = MapBandTypeToCurveType(whole);
      if (type == bands.curveType[b]) return;
      bands.curveType[b] = type;
      resetProcessingBanks();
      break;
    }
    case kFilterSource:
      if (whole == bands.channelMode[b]) return;
      bands.channelMode[b] = whole;
      resetProcessingBanks();
      break;
    case kFilterSlope:
      if (whole == bands.slope[b]) return;
      bands.slope[b] = whole;
      resetProcessingBanks();
      break;
    case kFilterGain: {
      const double r = Rounded(v, 100.0);
      if (r == bands.gain[b]) return;
      bands.gain[b] = r;
      break;
    }
    case kFilterFreq: {
      const double r = Rounded(v, 1000.0);
      if (r == bands.frequency[b]) return;
      bands.frequency[b] = r;
      break;
    }
    case kFilterQ: {
      const double r = Rounded(v, 1000.0);
      if (r == bands.q[b]) return;
      bands.q[b] = r;
      break;
    }
    case kFilterSolo:
      if (whole == bands.solo[b]) return;
      bands.solo[b] = whole;
      if (whole == 1 && IsEditorGesture(index)) {
        // The user solos one band at a time: every other one is switched off as if by the user.
        // A host's change or a state read keeps the solos it carries, so states round trip.
        for (int i = 0; i < kBands; ++i) {
          if (i == b) continue;
          bands.solo[i] = 0;
          SetParameterByRule(BandParam(i, kFilterSolo), 0.0, true);
          bands.solo[i] = static_cast<int>(ParameterAt(BandParam(i, kFilterSolo))->value);
        }
      }
      return;
  }
  // Only an active band's processing filters need the new design; the curve always does. Which
  // of the band's controls are greyed follows its type alone.
  if (bands.active[b] != 0) DesignProcessingBands(b, false);
  DesignCurveBands(b);
  if (index == BandParam(b, kFilterType)) UpdateBandControlGreying(b);
}

void Morvane::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  // A processing mode changed during a render takes effect at the first change after it.
  if (processingModePending && !RenderingOffline()) ChangeProcessingMode();

  const IParamValue* parameter = ParameterAt(index);
  const double v = parameter ? parameter->value : 0.0;
  const int whole = static_cast<int>(v);
  MorvaneMirrors& m = mirror;
  CSpectralDynamics& dynamics = engine->dynamics;
  auto changed = [](auto& cache, auto value) {
    if (cache == value) return false;
    cache = value;
    return true;
  };

  if (index >= kFilterActive && index < kOutputGain) {
    ApplyBandParameterChange(index);
  } else {
    switch (index) {
      case kGuiScale:
        if (changed(m.guiScale, whole)) ChangeFactor(whole);
        break;
      case kOsMode:
        if (changed(m.osMode, whole)) ChangeProcessingMode();
        break;
      case kAb:
        m.ab = whole;
        break;
      case kFilterMode:
        m.filterMode = whole;
        break;
      case kOutputGain:
        m.outputGain = v;
        break;
      case kVrdThreshold:
        if (changed(m.vrdThreshold, v)) {
          dynamics.SetThreshold(v);
          mainMeters.meterA.Reset();
          mainMeters.meterB.Reset();
        }
        break;
      case kVrdAttack:
        if (changed(m.vrdAttack, v)) dynamics.SetTimes(m.vrdAttack, m.vrdRelease);
        break;
      case kVrdRelease:
        if (changed(m.vrdRelease, v)) dynamics.SetTimes(m.vrdAttack, m.vrdRelease);
        break;
      case kVrdSelectivity:
        if (changed(m.vrdSelectivity, v)) dynamics.selectivity = std::pow(v / 100.0, 2.0 / oversampling);
        break;
      case kVrdSlope:
        if (changed(m.vrdSlope, v)) dynamics.slope = v;
        break;
      case kVrdQuality:
        if (changed(m.vrdQuality, whole)) ChangeProcessingMode();
        break;
      case kVrdMix:
        m.vrdMix = v;
        break;
      case kVrdChannelLink:
        if (changed(m.vrdChannelLink, v)) dynamics.channelLink = v / 100.0 * 0.5;
        break;
      case kScToggle:
        m.scToggle = whole;
        break;
      case kScMonitorToggle:
        m.scMonitorToggle = whole;
        break;
      case kVrdGrStrength:
        if (changed(m.vrdGrStrength, v)) dynamics.SetStrength(v);
        break;
      case kVrdMaxGr:
        if (changed(m.vrdMaxGr, v)) dynamics.SetMaxReduction(v);
        break;
      case kVrdQualityOffline:
        if (changed(m.vrdQualityOffline, whole) && RenderingOffline()) processingModePending = true;
        break;
      case kOsModeOffline:
        if (changed(m.osModeOffline, whole) && RenderingOffline()) processingModePending = true;
        break;
      case kVrdLinkQualityToRate:
        if (changed(m.linkQualityToRate, whole)) ChangeProcessingMode();
        break;
      case kParameterAb:
        m.parameterAb = whole;
        // Only the user's click on the switch exchanges the settings; a host or a state read
        // sets the switch alone.
        if (IsEditorGesture(index)) SwapWithCurrent();
        RefreshAbControls();
        break;
      case kAnalyzerSource:
        if (changed(m.analyzerSource, whole)) {
          inputAnalyser.Reset();
          outputAnalyser.Reset();
        }
        break;
      case kMainMeterMode:
        m.mainMeterMode = whole;
        SetUpMeters();
        break;
      case kMainMeterChannelMode:
        m.mainMeterChannelMode = whole;
        SetUpMeters();
        break;
      case kFennickLiteMode:
        m.fennickLiteMode = whole;
        RenewLevelMatch();
        break;
      case kDeltaMonitor:
        m.deltaMonitor = whole;
        break;
      case kCurrentFilterNr:
        m.currentFilterNr = whole;
        break;
      case kShowFilterParameter:
        m.showFilterParameter = whole;
        break;
      case kEqCheatSheet:
        m.eqCheatSheet = whole;
        break;
      case kToggleTooltips:
        m.toggleTooltips = whole;
        break;
      case kEqScale:
        m.eqScale = v;
        break;
      case kGScale:
        m.gScale = v;
        break;
      case kShowSpectrumSlope:
        m.showSpectrumSlope = whole;
        dynamics.slopeReadoutEnabled = whole > 0;
        break;
      case kCodeRebuildPresetList:
        RebuildPresetList(false);
        break;
      case kCodeSaveDefaultPreset:
        SaveDefaultPreset(FormatDataFolder().Get());
        break;
      case kCodeLeftMaxText:
      case kCodeLeftPeakLed:
      case kCodeRightMaxText:
      case kCodeRightPeakLed:
        if (UserPressHeld()) {
          mainMeters.meterA.Reset();
          mainMeters.meterB.Reset();
        }
        break;
      case kCodePreviousFilter:
      case kCodeNextFilter:
        if (UserPressHeld()) {
          const int n = std::clamp(m.currentFilterNr + (index == kCodeNextFilter ? 1 : -1), 0, kBands - 1);
          m.currentFilterNr =
              static_cast<int>(EnterAsEdit(kCurrentFilterNr, ParameterAt(kCurrentFilterNr)->PlainToNormalized(n)));
        }
        break;
      case kCodeAbCopy:
        if (UserPressHeld()) CaptureCurrent();
        break;
    }
  }

  // Every change ends with the latency of what now runs; hosts that want it at once hear of it.
  latencySamples = ComputeLatency();
  requestedLatency = latencySamples;
  ReportLatency(latencySamples);
  displayDataChanged.store(true, std::memory_order_relaxed);
  EditorParameterChanged(index);
}
