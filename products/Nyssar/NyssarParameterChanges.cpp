// The parameter-change operation: each parameter into its mirror and what depends on it, the
// editing rules (a section switched on when the user moves one of its values, the pan buttons
// and the exchange button) and the preset commands. Runs under the instance lock; the values it
// enters itself come back through here and stop at the re-entry guard, so it reads them back.
#include <algorithm>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/MenuSetting.h"
#include "products/Nyssar/Nyssar.h"

using namespace nyssar;

void Nyssar::ApplyParameterChange(int code) {
  // The question may stay open for as long as the user likes: it is asked without the instance
  // lock, so the audio runs meanwhile (the save takes the lock only to copy the values).
  if (code == kCommandSaveDefaultPreset) {
    SaveDefaultPresetAfterAsking();
    return;
  }
  IScopedLock lock(&instanceLock);
  if (applying) return;
  applying = true;
  if (code >= 0 && code < kNumParams)
    ApplyParameter(code, ParameterAt(code)->value);
  else
    ApplyCommand(code);
  if (!blocksRunning) LandGlides();
  applying = false;
}

void Nyssar::ApplyParameter(int index, double v) {
  NyssarMirrors& m = mirror;
  const int whole = int(v);
  auto moved = [&](double& field) {
    if (field == v) return false;
    field = v;
    return true;
  };
  switch (index) {
    case kMono2Stereo_offon:
      m.mono2Stereo = whole;
      break;
    case kMono2StereoStrength_pct:
      if (!moved(m.mono2StereoStrength)) return;
      m.mono2Stereo = SwitchModeOnDuringGesture(kMono2Stereo_offon, IsEditorGesture(index));
      break;
    case kStereoWidth_offon:
      m.stereoWidth = whole;
      break;
    case kStereoWidthStrength_pct:
      if (!moved(m.width)) return;
      m.stereoWidth = SwitchModeOnDuringGesture(kStereoWidth_offon, IsEditorGesture(index));
      break;
    case kPan_offon:
      m.pan = whole;
      break;
    case kPanPosition_pct:
      if (!moved(m.panPosition)) return;
      m.pan = SwitchModeOnDuringGesture(kPan_offon, IsEditorGesture(index));
      break;
    case kPanLaw:
      m.panLaw = whole;
      panLawChanged = true;
      return;
    case kPanSpeed:
      m.panSpeedMs = v;
      panGlide.coefficient = CGlideValue::Coefficient(v / 1000, storedRate);
      return;
    case kSpectralPan_offon:
      m.spectralPan = whole;
      break;
    case kSpectralPanXOverFreq_hz:
      if (!moved(m.spectralPanHz)) return;
      m.spectralPan = SwitchModeOnDuringGesture(kSpectralPan_offon, IsEditorGesture(index));
      break;
    case kBassFocus_offon:
      m.bassFocus = whole;
      break;
    case kBassFocusXOverFreq_hz:
      if (!moved(m.bassFocusHz)) return;
      m.bassFocus = SwitchModeOnDuringGesture(kBassFocus_offon, IsEditorGesture(index));
      break;
    case kZoomLevel:
      m.zoom = v;
      break;
    case kDisplay_offon:
      m.display = whole;
      break;
    case kUpdateSpeed_pct:
      m.updateSpeed = v;
      break;
    default:
      return;
  }
  UpdateControlStates();
}

void Nyssar::ApplyCommand(int code) {
  if (code == kCommandRebuildPresetList) {
    RebuildPresetList(false);
    return;
  }
  // The buttons act on the user's press alone.
  if (!editor || !editor->GestureHeld()) return;
  const IParamValue& position = *ParameterAt(kPanPosition_pct);
  if (code == kCommandMirrorPan) {
    EnterAsEdit(kPanPosition_pct, -position.value);
    mirror.panPosition = position.value;
  } else if (code >= kCommandPanCentre && code <= kCommandLastPanButton) {
    EnterAsEdit(kPanPosition_pct, kPanButtonPositions[code - kCommandPanCentre]);
    mirror.panPosition = position.value;
    mirror.pan = SwitchModeOnDuringGesture(kPan_offon, true);
    UpdateControlStates();
  }
}

int Nyssar::SwitchModeOnDuringGesture(int modeIndex, bool userGesture) {
  const IParamValue& mode = *ParameterAt(modeIndex);
  if (userGesture && mode.value != 1) EnterAsEdit(modeIndex, 1);
  return int(mode.value);
}

void Nyssar::EnterAsEdit(int index, double plain) { EnterMenuSetting(this, index, plain); }

void Nyssar::UpdateControlStates() {
  const NyssarMirrors& m = mirror;
  if (editor) {
    auto greyUnless = [this](int index, bool on) { editor->SetParameterControlsGreyed(index, !on); };
    greyUnless(kMono2StereoStrength_pct, m.mono2Stereo != 0);
    greyUnless(kStereoWidthStrength_pct, m.stereoWidth != 0);
    for (int index : {kPanPosition_pct, kPanLaw, kPanSpeed, kSpectralPan_offon}) greyUnless(index, m.pan != 0);
    greyUnless(kSpectralPanXOverFreq_hz, m.pan != 0 && m.spectralPan != 0);
    greyUnless(kBassFocusXOverFreq_hz, m.bassFocus != 0);
  }
  displayStatePending.store(true, std::memory_order_release);
}
