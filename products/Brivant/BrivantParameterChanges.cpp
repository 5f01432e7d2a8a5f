// The parameter-change operation: the mirrors, the module updates and the editing rules (the
// routing swap, exclusive solo, the volume and phase links, switching a module on when the user
// edits it) for the global parameters, the routing and the module switches, and the editor's
// click codes. The module pairs' settings are in BrivantModuleChanges.cpp. Runs under the
// instance lock; the values it enters itself come back through here and stop at the re-entry
// guard.
#include <algorithm>
#include <cmath>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Brivant/Brivant.h"

using namespace brivant;

void Brivant::EnterParameter(int index, double value) { SetParameterByRule(index, value, true); }

namespace {

// What the editor's pages, meters, background and routing buttons show depends on it.
bool ChangesDisplay(int index) {
  switch (index) {
    case kBypass:
    case kMeterDisplayMode:
    case kMeterMode:
    case kEqDisplayMode:
    case kModuleDisplayMode:
    case kTheme:
    case kToggleTooltips:
    case kDees0_Ratio:
    case kDees1_Ratio:
    case kSat_offon:
    case kAnalog_offon:
      return true;
    default:
      break;
  }
  if (index >= kRoutingPos0 && index <= kRoutingPos12) return true;
  if (index >= kCodeRoutingMenu && index < kCodeRoutingSolo + kModuleSlots) return true;
  for (const SoloModuleParams& p : kSoloModuleParams)
    if (index == p.offOn || index == p.solo) return true;
  for (int link : {kComp0_ModLink, kGate0_ModLink, kDees0_ModLink, kLimit0_ModLink})
    if (index == link) return true;
  return false;
}

}  // namespace

void Brivant::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  if (reentryGuard) return;
  reentryGuard = true;
  if (index >= 0 && index < kNumParams) {
    const bool gesture = IsEditorGesture(index);
    // The editor's keys belong to its own gesture, read on its thread: a host's change (its
    // automation, a load) takes the rules without modifiers, whatever the editor holds.
    const bool keepOthers = gesture && editor->lastKeys.S;
    const int module = SettingsModuleOf(index);
    if (index <= kModuleDisplayMode || index >= kAnalog_offon) {
      ApplyGlobalChange(index, gesture);
    } else if (index >= kAllEQ0_offon && index <= kFilter1LF_solo) {
      ApplyEqChange(index, gesture, keepOthers);
    } else if (module >= 0) {
      ApplyDynamicsChange(module, index, gesture);
    } else if (index >= kSat_offon) {
      ApplySaturationChange(index, gesture);
    } else {
      ApplyModuleSwitchChange(index, gesture, keepOthers);
    }
  } else {
    // Click codes come only from the editor's own controls, on its thread.
    const bool gesture = editor && editor->GestureHeld();
    ApplyClickCode(index, gesture, gesture ? editor->lastKeys : IMouseKeys{});
  }
  RefreshLatency();
  if (ChangesDisplay(index)) displayChanged.store(true, std::memory_order_release);
  reentryGuard = false;
}

void Brivant::ApplyGlobalChange(int index, bool gesture) {
  const double fs = factor * hostRate;
  switch (index) {
    case kOsMode:
      mirror[index] = ParameterAt(index)->value;
      ChangeOversampling(OversamplingFactor(static_cast<int>(mirror[index])));
      return;
    case kGuiScale:
      if (PollParameterChange(mirror[index], index)) ChangeFactor(static_cast<int>(mirror[index]));
      return;
    case kFennickLiteMode:
      mirror[index] = ParameterAt(index)->value;
      levelMatch.Setup(static_cast<int32_t>(mirror[index]), alignedDelay, fs);
      return;
    case kPhase0Invert:
    case kPhase1Invert: {
      mirror[index] = ParameterAt(index)->value;
      const int other = index == kPhase0Invert ? kPhase1Invert : kPhase0Invert;
      if (gesture && mirror[kLinkInVolume] != 0) {
        EnterParameter(other, mirror[index]);
        mirror[other] = ParameterAt(other)->value;
      }
      return;
    }
    case kInVolumeL:
    case kInVolumeR:
    case kOutVolumeL:
    case kOutVolumeR:
      ApplyVolumeChange(index, gesture);
      return;
    case kClipCeiling:
      if (!PollParameterChange(mirror[index], index)) return;
      for (CSoftClipCurve& clip : clipCurve) clip.Setup(0, mirror[index], 0);
      if (gesture) SwitchOn(kClipOffOn);
      gainDetector[kClipDetector].envelope = gainDetector[kClipDetector].maximum = 0;
      gainDetector[kClipDetector].holdCounter = 0;
      return;
    case kMeterDisplayMode:
      // Only the pair shown is fed: the one shown now starts from rest, not from what it held
      // when it was last shown.
      if (!PollParameterChange(mirror[index], index)) return;
      if (mirror[index] != 1)
        for (int m = mirror[index] == 2 ? 2 : 0, end = m + 2; m < end; ++m) mainMeter[m].Reset();
      return;
    case kMeterMode:
      if (!PollParameterChange(mirror[index], index)) return;
      for (ModuleMeter& meter : mainMeter) meter.Setup(static_cast<int32_t>(mirror[index]), hostRate);
      return;
    case kEQ_Tolerances:
      if (!PollParameterChange(mirror[index], index)) return;
      UpdateEq(0);
      UpdateEq(1);
      return;
    case kAnalog_offon:
      PollParameterChange(mirror[index], index);
      return;
    default:
      if (index >= kRoutingPos0 && index <= kRoutingPos12) {
        ApplyRoutingChange(index, gesture);
        return;
      }
      // Bypass, the links, the clip switch, the display modes, references, monitor, theme.
      mirror[index] = ParameterAt(index)->value;
      return;
  }
}

void Brivant::SetVolumeParameter(double db, int index) {
  EnterParameter(index, db);
  mirror[index] = ParameterAt(index)->value;
  const double gain = VolumeGain(mirror[index]);
  if (index == kInVolumeL || index == kInVolumeR)
    inputGain[index - kInVolumeL] = gain;
  else
    outputGain[index - kOutVolumeL] = gain;
}

bool Brivant::ParameterInRange(double value, int index) const {
  const IParamValue* p = ParameterAt(index);
  return p && value >= p->minimum && value <= p->maximum;
}

void Brivant::ApplyVolumeChange(int index, bool gesture) {
  const bool input = index == kInVolumeL || index == kInVolumeR;
  const int side = input ? index - kInVolumeL : index - kOutVolumeL;
  const int self = index, partner = (input ? kInVolumeL : kOutVolumeL) + 1 - side;
  const double oldSelf = mirror[self], oldPartner = mirror[partner];
  const int out = kOutVolumeL + side, otherOut = kOutVolumeL + 1 - side;
  const double oldOut = mirror[out];
  if (!PollParameterChange(mirror[self], self)) return;
  (input ? inputGain : outputGain)[side] = VolumeGain(mirror[self]);
  if (!gesture) return;
  if (!input) {
    // An output keeps its offset to the other output; it never moves the inputs.
    if (mirror[kLinkOutVolume] == 0) return;
    const double t = mirror[self] - (oldSelf - oldPartner);
    if (ParameterInRange(t, partner))
      SetVolumeParameter(t, partner);
    else
      SetVolumeParameter(oldSelf, self);
    return;
  }
  const bool linkIn = mirror[kLinkInVolume] != 0;
  if (linkIn) {
    const double t = mirror[self] - (oldSelf - oldPartner);
    if (ParameterInRange(t, partner))
      SetVolumeParameter(t, partner);
    else
      SetVolumeParameter(oldSelf, self);
  }
  if (mirror[kLinkInOutVolume] == 0) return;
  // The output moves against the input; with the outputs linked, the other output follows the
  // other input's move.
  const double u = (oldSelf - mirror[self]) + oldOut;
  const double otherMove = oldPartner - mirror[partner];
  if (ParameterInRange(u, out)) {
    SetVolumeParameter(u, out);
    if (mirror[kLinkOutVolume] == 0) return;
    const double w = otherMove + mirror[otherOut];
    if (ParameterInRange(w, otherOut)) {
      SetVolumeParameter(w, otherOut);
      return;
    }
    SetVolumeParameter(oldOut, out);
  }
  SetVolumeParameter(oldSelf, self);
  if (linkIn) SetVolumeParameter(oldPartner, partner);
}

void Brivant::ApplyRoutingChange(int index, bool gesture) {
  const int slot = index - kRoutingPos0;
  if (!PollParameterChange(mirror[index], index)) return;
  const int module = std::clamp(static_cast<int>(mirror[index]), 0, kModuleSlots - 1);
  if (gesture) {
    AssignRoutingSlot(slot, module);
    ShowModulePage(slot);
  } else if (RoutingParametersArePermutation()) {
    // A stored order (a state, a preset) restores exactly, whatever order its values come in.
    CopyRoutingSlots();
  } else {
    // A value that would put one module in two slots (automation of one position, a damaged
    // state or preset) is resolved as a gesture's swap, so that the chain runs every module once.
    RepairRouting(slot, module);
  }
}

bool Brivant::RoutingParametersArePermutation() const {
  bool seen[kModuleSlots] = {};
  for (int slot = 0; slot < kModuleSlots; ++slot) {
    const double v = ParameterAt(kRoutingPos0 + slot)->value;
    const int m = static_cast<int>(v);
    if (m != v || m < 0 || m >= kModuleSlots || seen[m]) return false;
    seen[m] = true;
  }
  return true;
}

void Brivant::CopyRoutingSlots() {
  for (int slot = 0; slot < kModuleSlots; ++slot) {
    mirror[kRoutingPos0 + slot] = ParameterAt(kRoutingPos0 + slot)->value;
    routing[slot] = std::clamp(static_cast<int>(mirror[kRoutingPos0 + slot]), 0, kModuleSlots - 1);
  }
}

void Brivant::RepairRouting(int slot, int module) {
  // The slot takes the module, the slot that held it the old one.
  SwapIntoSlot(slot, module);
  for (int s = 0; s < kModuleSlots; ++s) {
    mirror[kRoutingPos0 + s] = routing[s];
    SetParameterByRule(kRoutingPos0 + s, routing[s], false);
  }
}

void Brivant::SwapIntoSlot(int slot, int module) {
  const int old = routing[slot];
  if (old == module) return;
  int holder = -1;
  for (int s = 0; s < kModuleSlots; ++s)
    if (routing[s] == module) holder = s;
  if (holder < 0) return;
  routing[slot] = module;
  routing[holder] = old;
}

void Brivant::AssignRoutingSlot(int slot, int module) {
  SwapIntoSlot(slot, module);
  for (int s = 0; s < kModuleSlots; ++s) {
    mirror[kRoutingPos0 + s] = routing[s];
    EnterParameter(kRoutingPos0 + s, routing[s]);
  }
}

void Brivant::ShowModulePage(int position) {
  const int module = routing[position];
  switch (module) {
    case kInputMeter:
    case kNoise:
      return;
    case kEq1:
    case kEq2:
      SetAndEnter(kEqDisplayMode, module - kEq1);
      return;
    default: {
      // "Module Display Mode": Gate1, Gate2, Deesser1, Deesser2, Comp1, Comp2, Sat, Limit1, Limit2.
      static constexpr int kPage[kModuleSlots] = {-1, 0, 1, -1, -1, -1, 2, 3, 4, 5, 6, 7, 8};
      SetAndEnter(kModuleDisplayMode, kPage[module]);
      return;
    }
  }
}

void Brivant::SetModuleSolo(int soloParameter, int value, bool keepOthers) {
  if (!keepOthers)
    for (const SoloModuleParams& p : kSoloModuleParams) SetAndEnter(p.solo, 0);
  SetAndEnter(soloParameter, value);
}

void Brivant::ApplyModuleSwitchChange(int index, bool gesture, bool keepOthers) {
  for (const SoloModuleParams& p : kSoloModuleParams) {
    if (index == p.offOn) {
      if (!PollParameterChange(mirror[index], index)) return;
      // Switched off by hand: its solo goes, and without Shift every solo.
      if (gesture && mirror[index] == 0) SetModuleSolo(p.solo, 0, keepOthers);
      return;
    }
    if (index == p.solo) {
      if (!PollParameterChange(mirror[index], index)) return;
      if (!gesture) return;
      SetModuleSolo(p.solo, static_cast<int>(mirror[index]), keepOthers);
      if (mirror[index] != 0) SwitchOn(p.offOn);
      return;
    }
  }
  // The stereo placements and the pairs' link switches.
  mirror[index] = ParameterAt(index)->value;
}

void Brivant::ApplySaturationChange(int index, bool gesture) {
  if (index == kSat_offon) {
    PollParameterChange(mirror[index], index);
    return;
  }
  bool changed = false;
  for (int i = kSat_mode; i <= kSat_fluctuation; ++i) changed |= PollParameterChange(mirror[i], i);
  if (!changed) return;
  UpdateSaturation();
  if (gesture) SwitchOn(kSat_offon);
}

void Brivant::ResetMeters() {
  for (ModuleMeter& meter : mainMeter) meter.Reset();
  for (int d : {kTotalLeft, kTotalRight}) {
    gainDetector[d].envelope = gainDetector[d].maximum = 0;
    gainDetector[d].holdCounter = 0;
  }
}

void Brivant::ApplyClickCode(int code, bool gesture, const IMouseKeys& keys) {
  const bool keepOthers = keys.S, leftClick = keys.L && !keys.R;
  if (code == kCodeMeterReset) {
    ResetMeters();
  } else if (code >= kCodeRoutingMenu && code < kCodeRoutingMenu + kModuleSlots) {
    if (gesture) ShowModulePage(code - kCodeRoutingMenu);
  } else if (code >= kCodeRoutingOnOff && code < kCodeRoutingOnOff + kModuleSlots) {
    if (gesture) RoutingOnOffClick(code - kCodeRoutingOnOff, keepOthers, leftClick);
  } else if (code >= kCodeRoutingSolo && code < kCodeRoutingSolo + kModuleSlots) {
    if (gesture) RoutingSoloClick(code - kCodeRoutingSolo, keepOthers, leftClick);
  } else if (code == kCodeRebuildPresetList) {
    RebuildPresetList(false);
  } else if (code == kCodeSaveDefaultPreset) {
    SaveDefaultPreset(FormatDataFolder().Get());
  } else if (code == kCodeRandomize) {
    RandomizeActiveModules();
  }
}

void Brivant::RoutingOnOffClick(int position, bool keepOtherSolos, bool leftClick) {
  const int module = static_cast<int>(mirror[kRoutingPos0 + position]);
  const int onSwitch = ModuleOnSwitch(module);
  if (onSwitch < 0) return;
  // A right click shows the page without switching.
  if (leftClick) SetAndEnter(onSwitch, mirror[onSwitch] == 0 ? 1 : 0);
  if (module == kNoise) return;
  ShowModulePage(position);
  if (module == kSat || mirror[onSwitch] != 0) return;
  SetModuleSolo(kSoloModuleParams[SoloModuleOf(module)].solo, 0, keepOtherSolos);
}

void Brivant::RoutingSoloClick(int position, bool keepOtherSolos, bool leftClick) {
  const int solo = SoloModuleOf(static_cast<int>(mirror[kRoutingPos0 + position]));
  if (solo < 0) return;
  const SoloModuleParams& p = kSoloModuleParams[solo];
  if (leftClick) {
    const int value = mirror[p.solo] == 0 ? 1 : 0;
    SetModuleSolo(p.solo, value, keepOtherSolos);
    if (value == 1) SwitchOn(p.offOn);
  }
  ShowModulePage(position);
}
