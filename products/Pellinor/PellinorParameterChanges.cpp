// The parameter-change operation: the mirrors and band state, the GUI scale and the editor's
// command codes. Runs under the instance lock; the entries it makes itself through the editor
// come back here and are ignored (the re-entrancy guard), and it reads their values back.
#include <cmath>
#include <cstdint>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Pellinor/Pellinor.h"

using namespace pellinor;

namespace {

double Rounded(double value, double steps) { return std::floor(value * steps + 0.5) / steps; }

// An integer parameter's value, truncated toward zero; outside the int range the smallest int.
int Whole(double value) {
  return value > -2147483649.0 && value < 2147483648.0 ? static_cast<int>(value) : INT32_MIN;
}

}  // namespace

void Pellinor::ApplyBandParameterChange(int index) {
  const int b = (index - kFilterActive) / kFilterParams;
  const double v = ParameterAt(index)->value;
  const int whole = Whole(v);
  auto store = [](auto& field, auto value) {
    if (field == value) return false;
    field = value;
    return true;
  };
  switch ((index - kFilterActive) % kFilterParams + kFilterActive) {
    case kFilterActive:
      store(bands.active[b], whole);
      break;
    case kFilterType:
      // The parameter ends at 15, so the engine never sees the codes above it.
      store(bands.type[b], whole > 16 ? 0 : whole);
      break;
    case kFilterSource:
      store(bands.channelMode[b], whole);
      break;
    case kFilterSlope:
      store(bands.slope[b], whole);
      break;
    case kFilterGain:
      store(bands.gain[b], Rounded(v, 100.0));
      break;
    case kFilterFreq:
      store(bands.frequency[b], Rounded(v, 1000.0));
      break;
    case kFilterQ:
      store(bands.q[b], Rounded(v, 1000.0));
      break;
    case kFilterSolo:
      store(bands.solo[b], whole);
      break;
  }
}

void Pellinor::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  if (inParameterChange) return;
  inParameterChange = true;

  const IParamValue* parameter = ParameterAt(index);
  const double v = parameter ? parameter->value : 0.0;
  const int whole = Whole(v);
  PellinorMirrors& m = mirror;

  if (index >= kFilterActive && index < kFScale) {
    ApplyBandParameterChange(index);
  } else if (index >= kShowCurveAll && index <= kShowCurveSide) {
    m.showCurve[index - kShowCurveAll] = whole;
  } else {
    switch (index) {
      case kGuiScale:
        if (whole != m.guiScale) {
          m.guiScale = whole;
          ChangeFactor(whole);
        }
        break;
      case kOsMode: m.osFactor = whole == 1 ? 2 : whole == 2 ? 4 : 1; break;
      case kAb: m.ab = whole; break;
      case kFilterMode: m.filterMode = whole; break;
      case kFScale: m.fScale = v; break;
      case kFOffset: m.fOffset = v; break;
      case kGScale: m.gScale = v; break;
      case kDbOffset: m.dbOffset = Rounded(v, 10.0); break;
      case kSpectrumSlope: m.spectrumSlope = v; break;
      case kPreFilterSpectrum: m.preFilterSpectrum = whole; break;
      case kPostFilterSpectrum: m.postFilterSpectrum = whole; break;
      case kHold: m.hold = whole; break;
      case kAnalyzerMode: m.analyzerMode = whole; break;
      case kPhase: m.phase = whole; break;
      case kOutputGain: m.outputGain = v; break;
      case kShowReference: m.showReference = whole; RefreshDisplayControls(); break;
      case kRefAgv: m.refAgv = Rounded(v, 10.0); break;
      case kAnalyzerShowGrid: m.analyzerShowGrid = whole; break;
      case kAnalyzerSpeed: m.analyzerSpeed = whole; break;
      case kShowAddEqCurves: m.showAddEqCurves = whole; break;
      case kShowMusicalNote: m.showMusicalNote = whole; break;
      case kEqCheatSheet: m.eqCheatSheet = whole; break;
      case kLargeScope: m.largeScope = whole; RefreshDisplayControls(); break;
      case kLinkEq: m.linkEq = whole; RefreshDisplayControls(); break;
      case kEqScale: m.eqScale = v; break;
      case kSmoothSpectrumCurve: m.smoothSpectrumCurve = whole; break;
      case kShowOnlySelectedCurve: m.showOnlySelectedCurve = whole; break;
      case kShowMax: m.showMax = whole; break;
      case kHiResAnalyzer: m.hiResAnalyzer = whole; break;
      case kFrequencyTracking: m.frequencyTracking = whole; break;
      case kSpectrogramMode: m.spectrogramMode = whole; break;
      case kPredictivePostSpectrum: m.predictivePostSpectrum = whole; break;
      case kDeltaSpectrum: m.deltaSpectrum = whole; break;
      case kMainMeterMode: m.mainMeterMode = whole; break;
      case kMainMeterChannelMode: m.mainMeterChannelMode = whole; RefreshDisplayControls(); break;
      case kFennickLiteMode: m.fennickLiteMode = whole; break;
      case kToggleTooltips:
        m.toggleTooltips = whole;
        if (editor) editor->tooltips = whole != 0;
        break;
      case kCodeRebuildPresetList: RebuildPresetList(false); break;
      case kCodeSaveDefaultPreset: SaveDefaultPreset(FormatDataFolder().Get()); break;
      default: break;
    }
  }

  inParameterChange = false;
  displayUpdateDue = true;
}
