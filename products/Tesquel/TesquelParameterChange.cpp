// The reaction to a parameter change and the editor's actions. Every change runs under the
// instance lock, possibly on the audio thread: it reconfigures the meters in place (nothing
// allocates) and leaves what the editor must show in the display set; the editor's refresh tick
// carries out the rest.
#include <cmath>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Tesquel/Tesquel.h"
#include "products/Tesquel/vector/TesquelControls.h"

using namespace tesquel;

bool Tesquel::StoreIfChanged(int index, double& setting) noexcept {
  const double v = ParameterAt(index)->value;
  if (v == setting) return false;
  setting = v;
  return true;
}

bool Tesquel::StoreIfChanged(int index, int& setting) noexcept {
  const int v = static_cast<int>(ParameterAt(index)->value);
  if (v == setting) return false;
  setting = v;
  return true;
}

void Tesquel::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  // A value this operation enters itself (a match's gain) comes back here: nothing more to do.
  if (inChange) return;
  inChange = true;
  // The settings the editor's texts follow, once they are stored.
  auto showSettings = [this] {
    TakeSettings();
    PublishDisplay();
  };
  switch (index) {
    case kGuiScale:
      if (StoreIfChanged(index, guiScale)) ApplyScale(guiScale);
      break;
    case kType:
    case kRmsChannelConfig:
    case kRmsMeterMode:
    case kEbuChannelConfig:
    case kDialChannelConfig: {
      int& setting = index == kType                ? type
                     : index == kRmsChannelConfig  ? rmsChannelConfig
                     : index == kRmsMeterMode      ? rmsMode
                     : index == kEbuChannelConfig  ? ebuChannelConfig
                                                   : dialChannelConfig;
      if (StoreIfChanged(index, setting)) Reconfigure();
      break;
    }
    case kSync: StoreIfChanged(index, sync); break;
    case kWriteAutomationData: StoreIfChanged(index, writeAutomation); break;
    // A new gain makes a new measurement.
    case kRmsGain:
      if (StoreIfChanged(index, rmsGainDb)) rmsMeter.Reset(), showSettings();
      break;
    case kEbuGain:
      if (StoreIfChanged(index, ebuGainDb)) ebuMeter.Reset(), showSettings();
      break;
    case kDialGain:
      if (StoreIfChanged(index, dialGainDb)) dialMeter.Reset(), showSettings();
      break;
    case kRmsRefLevel:
      if (StoreIfChanged(index, rmsRefLevel)) showSettings();
      break;
    case kEbuRefLevel:
      if (StoreIfChanged(index, ebuRefLevel)) showSettings();
      break;
    case kDialRefLevel:
      if (StoreIfChanged(index, dialRefLevel)) showSettings();
      break;
    case kRmsOffset:
      if (StoreIfChanged(index, rmsOffset)) showSettings();
      break;
    case kEbuOffset:
      if (StoreIfChanged(index, ebuOffset)) showSettings();
      break;
    case kDialOffset:
      if (StoreIfChanged(index, dialOffset)) showSettings();
      break;
    case kRmsWindow:
      if (StoreIfChanged(index, rmsWindowMs)) Reconfigure();
      break;
    case kRmsWeighting:
      if (StoreIfChanged(index, rmsWeighting)) Reconfigure();
      break;
    case kDialShortWindow:
      if (StoreIfChanged(index, dialShortWindowMs)) Reconfigure();
      break;
    case kReset: {
      const int before = resetSwitch;
      StoreIfChanged(index, resetSwitch);
      if (before == 0 && resetSwitch == 1) Reconfigure();
      break;
    }
    case kToggleTooltips:
      StoreIfChanged(index, tooltipsOn);
      tooltipRequest.store(tooltipsOn);
      break;
    case kEnableTruePeak:
      if (StoreIfChanged(index, truePeakOn)) showSettings();
      break;
    default:
      // "GUI Layout" and the outputs change nothing; the actions lie above the parameters.
      if (!ParameterAt(index)) HandleAction(index);
      break;
  }
  inChange = false;
}

void Tesquel::ApplyScale(double scale) {
  guiScale = scale;
  scaleX.store(scale);
  scaleY.store(scale);
  resizePending.store(true);
}

void Tesquel::HandleAction(int code) {
  switch (code) {
    case kResetScaleClick:
      if (MouseHeld() && editor->lastKeys.C && !editor->lastKeys.S) HandleAction(kResetScale);
      return;
    case kResizeDrag: {
      const double resizeDragX = slots.resizeHandle ? slots.resizeHandle->dragDx : 0;
      const double resizeDragY = slots.resizeHandle ? slots.resizeHandle->dragDy : 0;
      if (resizeDragX == 0.0 && resizeDragY == 0.0) return;
      const double wide = static_cast<int>(kBaseWidth * scaleX.load()), high = static_cast<int>(kBaseHeight * scaleY.load());
      const double scale = guiScale * std::sqrt((resizeDragY / high + 1.0) * (resizeDragX / wide + 1.0));
      // A drag past the window's corner has no square root: the smallest scale.
      const double clamped = std::isnan(scale) ? kMinScale : std::fmin(std::fmax(scale, kMinScale), kMaxScale);
      SetParameterFromGUI1(kGuiScale, clamped, false);
      ApplyScale(ParameterAt(kGuiScale)->value);
      return;
    }
    case kResetScale:
      SetParameterFromGUI1(kGuiScale, 1.0, false);
      ApplyScale(1.0);
      return;
    case kPresetSaved: RebuildPresetList(false); return;
    case kSaveDefaultPreset: SaveDefaultPreset(FormatDataFolder().Get()); return;
    default:
      if (code >= kMatchRmsIl && code <= kMatchDialTpMax) MatchGain(code);
      return;
  }
}

void Tesquel::MatchGain(int code) {
  if (!MouseHeld()) return;
  // The reading the match takes, and whether it is one: a measured level, never the floor that
  // stands for nothing measured, and a true peak only while true peaks are measured.
  double v = -144.0;
  bool measured = false;
  const bool truePeak = truePeakOn != 0;
  switch (code) {
    case kMatchRmsIl: v = rmsMeter.GetIntegratedLevel(true), measured = v > -144.0; break;
    case kMatchRmsMlMax: v = rmsMeter.GetMaxLevel(), measured = v > -144.0; break;
    case kMatchRmsPeakMax: v = rmsMeter.GetMaxPeak(true), measured = v > -144.0; break;
    case kMatchRmsTpMax: v = rmsMeter.GetMaxTruePeak(), measured = truePeak && v > -144.0; break;
    case kMatchEbuIl:
      v = ebuMeter.Integrated().GetLoudness(), measured = v > -70.0 && ebuMeter.HasIntegratedLoudness();
      break;
    case kMatchEbuSlMax:
      v = ebuMeter.ShortTerm().GetMaxLoudness(), measured = v > -144.0 && ebuMeter.ShortTerm().HasValue();
      break;
    case kMatchEbuMlMax:
      v = ebuMeter.Momentary().GetMaxLoudness(), measured = v > -144.0 && ebuMeter.Momentary().HasValue();
      break;
    case kMatchEbuTpMax: v = ebuMeter.GetMaxTruePeak(), measured = truePeak && v > -144.0; break;
    case kMatchDialIl:
      v = dialMeter.Dialogue().GetLoudness(1), measured = v > -70.0 && dialMeter.HasDialogueLoudness();
      break;
    case kMatchDialSlMax:
      v = dialMeter.ShortWindow().GetMaxLoudness(), measured = v > -144.0 && dialMeter.ShortWindow().HasValue();
      break;
    case kMatchDialMlMax:
      v = dialMeter.Momentary().GetMaxLoudness(), measured = v > -144.0 && dialMeter.Momentary().HasValue();
      break;
    case kMatchDialTpMax: v = dialMeter.GetMaxTruePeak(), measured = truePeak && v > -144.0; break;
    default: return;
  }
  if (!measured) return;
  const int matchType = code < kMatchEbuIl ? kTypeRms : code < kMatchDialIl ? kTypeEbu : kTypeDial;
  const int gainIndex = matchType == kTypeRms ? kRmsGain : matchType == kTypeEbu ? kEbuGain : kDialGain;
  double& gain = matchType == kTypeRms ? rmsGainDb : matchType == kTypeEbu ? ebuGainDb : dialGainDb;
  const double reference = matchType == kTypeRms ? rmsRefLevel : matchType == kTypeEbu ? ebuRefLevel : dialRefLevel;
  // The gain that brings the reading, measured after the gain there is, to the reference.
  SetParameterFromGUI1(gainIndex, reference - (v - gain), false);
  gain = ParameterAt(gainIndex)->value;
  if (editor) editor->ReceiveParameterValue(gainIndex, ParameterAt(gainIndex)->GetNormalized(), true);
  Reconfigure();
}
