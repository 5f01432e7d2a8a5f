// The parameter-change operation: mirrors, the A/B store, the GUI scale and the preset codes.
#include <cmath>

#include "framework/core/IScopedLock.h"
#include "framework/dsp/CEqBandFilter.h"
#include "framework/graphics/IGraphics.h"
#include "products/Morvane/Morvane.h"

using namespace morvane;

namespace {

double Rounded(double value, double steps) { return std::floor(value * steps + 0.5) / steps; }

}  // namespace

void Morvane::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  const IParamValue* parameter = ParameterAt(index);
  const double v = parameter ? parameter->value : 0.0;
  const int whole = static_cast<int>(v);

  if (index >= kFilterActive && index < kOutputGain) {
    const int b = (index - kFilterActive) / kFilterParams;
    switch ((index - kFilterActive) % kFilterParams + kFilterActive) {
      case kFilterActive:
        bands.active[b] = whole;
        break;
      case kFilterType:
        bands.curveType[b] = MapBandTypeToCurveType(whole);
        break;
      case kFilterSource:
        bands.channelMode[b] = whole;
        break;
      case kFilterSlope:
        bands.slope[b] = whole;
        break;
      case kFilterGain:
        bands.gain[b] = Rounded(v, 100.0);
        break;
      case kFilterFreq:
        bands.frequency[b] = Rounded(v, 1000.0);
        break;
      case kFilterQ:
        bands.q[b] = Rounded(v, 1000.0);
        break;
      case kFilterSolo:
        bands.solo[b] = whole;
        break;
    }
    return;
  }

  MorvaneMirrors& m = mirror;
  switch (index) {
    case kGuiScale:
      if (whole != m.guiScale) {
        m.guiScale = whole;
        ChangeFactor(whole);
      }
      break;
    case kOsMode:
      m.osMode = whole;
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
      m.vrdThreshold = v;
      break;
    case kVrdAttack:
      m.vrdAttack = v;
      break;
    case kVrdRelease:
      m.vrdRelease = v;
      break;
    case kVrdSelectivity:
      m.vrdSelectivity = v;
      break;
    case kVrdSlope:
      m.vrdSlope = v;
      break;
    case kVrdQuality:
      m.vrdQuality = whole;
      break;
    case kVrdMix:
      m.vrdMix = v;
      break;
    case kVrdChannelLink:
      m.vrdChannelLink = v;
      break;
    case kScToggle:
      m.scToggle = whole;
      break;
    case kScMonitorToggle:
      m.scMonitorToggle = whole;
      break;
    case kVrdGrStrength:
      m.vrdGrStrength = v;
      break;
    case kVrdMaxGr:
      m.vrdMaxGr = v;
      break;
    case kVrdQualityOffline:
      m.vrdQualityOffline = whole;
      break;
    case kOsModeOffline:
      m.osModeOffline = whole;
      break;
    case kVrdLinkQualityToRate:
      m.linkQualityToRate = whole;
      break;
    case kParameterAb:
      m.parameterAb = whole;
      // Only the user's click on the switch exchanges the settings; a host or a state read sets
      // the switch alone.
      if (editor && editor->mouseDown) {
        editor->mouseDown = false;
        SwapWithCurrent();
      }
      RefreshAbControls();
      break;
    case kAnalyzerSource:
      m.analyzerSource = whole;
      break;
    case kMainMeterMode:
      m.mainMeterMode = whole;
      break;
    case kMainMeterChannelMode:
      m.mainMeterChannelMode = whole;
      break;
    case kFennickLiteMode:
      m.fennickLiteMode = whole;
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
      break;
    case kCodeRebuildPresetList:
      RebuildPresetList(false);
      break;
    case kCodeSaveDefaultPreset:
      SaveDefaultPreset(FormatDataFolder().Get());
      break;
    case kCodeAbCopy:
      if (editor && editor->mouseDown) CaptureCurrent();
      break;
  }
}
