// The parameter-change operation: the mirrors, the banks, weights and dim they set, and the
// editing rules of the user's own edits: crossovers kept in order while dragged, a mute or solo
// made exclusive by Shift-click or right-click, and the keyboard commands. Runs under the
// instance lock; the values it enters itself come back through here and stop at the re-entry
// guard, so it reads back what it entered.
#include <algorithm>
#include <cmath>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IKeyCode.h"
#include "framework/graphics/menus/MenuSetting.h"
#include "products/Tiverin/Tiverin.h"
#include "products/Tiverin/controls/IBitmapControlKeyCommand.h"

using namespace tiverin;

void Tiverin::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  if (inParameterChange) return;
  inParameterChange = true;
  if (index == kCodeKeyCommand) {
    if (const IBitmapControlKeyCommand* keys = KeyCommandControl()) ApplyKeyCommand(keys->lastKey);
  } else if (index >= 0 && index < kPlaceholder) {
    ApplyParameter(index, *ParameterAt(index));
  }
  inParameterChange = false;
}

void Tiverin::ApplyParameter(int index, const IParamValue& parameter) {
  const double v = parameter.value;
  const int whole = static_cast<int>(v);
  TiverinMirrors& m = mirror;
  switch (index) {
    case kByPass: m.byPass = whole; return;
    case kProcessingMode:
      m.processingMode = whole;
      UpdateRoutingGreying();
      return;
    case kXOver1Freq:
    case kXOver2Freq:
    case kXOver3Freq:
    case kXOver4Freq:
      m.crossover[index - kXOver1Freq] = v;
      if (IsEditorGesture(index)) KeepCrossoversInOrder(index);
      DesignBanks();
      return;
    case kFilterSlope:
      m.filterSlope = whole;
      DesignBanks();
      return;
    case kMonitorMode: m.monitorMode = whole; return;
    case kDimOffOn:
      m.dim = whole;
      SetDimTarget();
      return;
    case kDimVal:
      m.dimDb = v;
      SetDimTarget();
      return;
    case kOutputVolume:
      m.volumeDb = v;
      volumeGain = v <= -144 ? 0.0 : std::exp(v * 0.11512925464970228);  // ln(10) / 20
      return;
    case kMonitorCenter: m.monitorCenter = whole; return;
    case kEnableKeyboard:
      m.keyboard = whole;
      if (IBitmapControlKeyCommand* keys = KeyCommandControl()) keys->SetEnabled(whole == 1);
      return;
    default: break;
  }
  if (index >= kChRoute1 && index <= kChRoute5) {
    m.route[index - kChRoute1] = std::clamp(whole, 0, kOutputPairs - 1);
    return;
  }
  // The mutes and solos.
  const int band = index >= kLFSolo ? index - kLFSolo : index - kLFMute;
  (index >= kLFSolo ? m.solo : m.mute)[band] = whole;
  // Shift with the left button, or the right button, keeps the user's choice alone; a host's
  // change never does, whatever the editor's keys are.
  const IMouseKeys& keys = editor ? editor->lastKeys : IMouseKeys{};
  if (IsEditorGesture(index) && ((keys.L && keys.S) || keys.R)) ClearOtherMutesAndSolos(index);
  UpdateBandWeights();
}

void Tiverin::KeepCrossoversInOrder(int index) {
  const int k = index - kXOver1Freq;
  const double* f = mirror.crossover;
  const double low = k == 0 ? kMinFrequency : f[k - 1] + 1;
  const double high = k == 3 ? kMaxFrequency : f[k + 1] - 1;
  // The lower bound first: neighbours closer than two hertz leave the value one above the lower.
  const double held = std::max(std::min(f[k], high), low);
  if (held == f[k]) return;
  // The value of the edit under way: the host hears it within the edit the drag began.
  SetParameterFromGUI1(index, held, false);
  const IParamValue* parameter = ParameterAt(index);
  mirror.crossover[k] = parameter->value;
  if (editor) editor->ReceiveParameterValue(index, parameter->GetNormalized(), true);
}

void Tiverin::ClearOtherMutesAndSolos(int keep) {
  for (int index = kLFMute; index <= kHFSolo; ++index) {
    if (index == keep) continue;
    EnterAsEdit(index, 0);
  }
}

void Tiverin::EnterAsEdit(int index, double plain) {
  const IParamValue& parameter = *ParameterAt(index);
  if (parameter.value == plain) return;
  EnterMenuSetting(this, index, plain);
  // The change stopped at the re-entry guard on its way back: its reaction now.
  ApplyParameter(index, parameter);
}

void Tiverin::ToggleAsEdit(int index) { EnterAsEdit(index, ParameterAt(index)->value != 0 ? 0 : 1); }

void Tiverin::ApplyKeyCommand(int key) {
  // Q W E R T mute the bands from LF up, A S D F G solo them; I O K L pick a monitor mode (the
  // same key again goes back to stereo); M is the band bypass, P the dim. Never exclusive.
  const int mutes[] = {'Q', 'W', 'E', 'R', 'T'}, solos[] = {'A', 'S', 'D', 'F', 'G'};
  const int monitors[] = {'I', 'O', 'K', 'L'};
  auto letter = [key](int c) { return key == KEY_ALPHA_A + (c - 'A'); };
  for (int k = 0; k < kBands; ++k) {
    if (letter(mutes[k])) ToggleAsEdit(kLFMute + k);
    if (letter(solos[k])) ToggleAsEdit(kLFSolo + k);
  }
  for (int mode = 1; mode <= 4; ++mode)
    if (letter(monitors[mode - 1])) EnterAsEdit(kMonitorMode, mirror.monitorMode == mode ? 0 : mode);
  if (letter('M')) ToggleAsEdit(kByPass);
  if (letter('P')) ToggleAsEdit(kDimOffOn);
}

void Tiverin::UpdateRoutingGreying() {
  if (!editor) return;
  const bool greyed = mirror.processingMode != kMultiChannel;
  for (int index = kChRoute1; index <= kChRoute5; ++index) editor->SetParameterControlsGreyed(index, greyed);
}
