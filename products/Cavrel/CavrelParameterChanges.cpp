// The parameter-change operation: the mirrors, the needles' set-up and resets they cause, the
// linked pre-gains, the user's "Reset" and "Gain Match", the preset menu's commands, and what
// the editor is left to do on its next refresh tick. Runs under the instance lock (the default
// preset's save excepted, which asks the user); the values it enters itself come back through
// here and stop at the re-entry guard.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/IScopedLock.h"
#include "framework/dsp/MeterTime.h"
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Cavrel/Cavrel.h"
#include "products/Cavrel/controls/ITextEditControl.h"

using namespace cavrel;

void Cavrel::ApplyParameterChange(int index) {
  if (index == kCodeSaveDefaultPreset) {
    SaveDefaultPreset(FormatDataFolder().Get());
    return;
  }
  IScopedLock lock(&instanceLock);
  if (inParameterChange) return;
  inParameterChange = true;
  if (index == kCodeRebuildPresetList)
    RebuildPresetList(false);
  else if (const IParamValue* parameter = index < kNumParams ? ParameterAt(index) : nullptr)
    ApplyParameter(index, *parameter);
  inParameterChange = false;
}

bool Cavrel::IsUsersPress(int index) const noexcept {
  if (IsEditorGesture(index)) return true;
  // The "Reset" areas report their code from their own press: the control the editor is
  // handling a press of, on its thread with the button down, is then such an area.
  if (!editor || !editor->GestureHeld()) return false;
  const auto* area = dynamic_cast<const IInvisibleClickControl*>(editor->GetControl(editor->CapturedIndex()));
  return area && area->commandCode == index;
}

void Cavrel::ApplyParameter(int index, const IParamValue& parameter) {
  CavrelMirrors& m = mirror;
  const double v = parameter.value;
  const int whole = static_cast<int>(v);
  switch (index) {
    case kGUIScale:
      if (!PollParameterChangeInt(m.guiScale, index)) return;
      SetGuiScaleIndex(m.guiScale);
      editorActions |= kActionRescale;
      return;
    case kGUILayout:
      if (!PollParameterChangeInt(m.layout, index)) return;
      editorActions |= kActionRebuild;
      ResetMeters();
      return;
    case kMeterMode:
      if (!PollParameterChangeInt(m.meterMode, index)) return;
      SetupBallistics();
      editorActions |= kActionVisibility;
      ResetMeters();
      return;
    case kButtonOnOff:
    case kReadoutOnOff:
    case kRedNeedleMode:
      (index == kButtonOnOff ? m.buttons : index == kReadoutOnOff ? m.readouts : m.redNeedleMode) = whole;
      editorActions |= kActionVisibility;
      return;
    case kTheme:
      if (PollParameterChangeInt(m.theme, index)) editorActions |= kActionRebuild;
      return;
    case kPreGainLeft:
    case kPreGainRight:
      // Linked, the user's edit of one gain moves the other by as much.
      if (gainPair.Take(index) && IsEditorGesture(index) && m.gainLink != 0 && m.layout == kTwoNeedles)
        gainPair.Follow(index);
      return;
    case kProcessingMode:
    case kProcessingMode1:
      if (PollParameterChangeInt(index == kProcessingMode ? m.processingMode : m.processingMode1, index)) ResetMeters();
      return;
    case kReset:
      if (IsUsersPress(index)) ResetMeters();
      return;
    case kRefLevelPeak:
    case kRefLevelEBU:
    case kRefLevelRMS:
    case kRefLevelVU:
    case kRefLevelPPM:
      m.refLevel[index - kRefLevelPeak] = v;
      return;
    case kDelay:
      if (!PollParameterChange(m.delayMs, index)) return;
      SetupBallistics();
      ResetMeters();
      return;
    case kFSP:
      if (!PollParameterChange(m.framesPerSecond, index)) return;
      m.framesPerSecond = std::clamp(m.framesPerSecond, kMinFramesPerSecond, kMaxFramesPerSecond);
      displayPeriod = std::max(1, SamplesForSeconds(1 / m.framesPerSecond, meterRate));
      displayCounter = 0;
      editorActions |= kActionFrameRate;
      return;
    case kGainLink:
      m.gainLink = whole;
      return;
    case kGainMatch:
      // The button sends 1 as it is pressed and 0 as it is let go: the press matches.
      if (v >= 0.5 && IsUsersPress(index)) MatchGains();
      return;
    case kLabel:
      // The user's confirmed text, on the editor's thread, which alone may read the control; a
      // text the tick gave it (a restored label) is already the label.
      if (editor && editor->OnEditorThread()) {
        if (const auto* field = dynamic_cast<const ITextEditControl*>(editor->GetControl(controls.label))) {
          const HeapString typed = field->CopyText();
          if (std::strcmp(typed.Get(), shown.label.Get()) != 0) {
            label.Set(typed.Get(), kLabelLength);
            shown.label.Set(typed.Get());
          }
        }
      }
      return;
    default:
      return;
  }
}

void Cavrel::MatchGains() {
  const bool two = mirror.layout == kTwoNeedles;
  const double first = RoundedMaximumDb(0), second = two ? RoundedMaximumDb(1) : -144;
  const double loudest = std::max(first, second);
  if (loudest <= -144) return;  // nothing measured since the meters were reset
  if (two) {
    // Both gains move by one step, which keeps their difference: as far as both ranges allow.
    const double low = std::min(mirror.preGain[0], mirror.preGain[1]);
    const double high = std::max(mirror.preGain[0], mirror.preGain[1]);
    const double step = std::clamp(-loudest, -24 - low, 24 - high);
    for (int k = 0; k < 2; ++k) {
      EnterGain(*this, kPreGainLeft + k, mirror.preGain[k] + step);
      mirror.preGain[k] = ParameterAt(kPreGainLeft + k)->value;
    }
  } else {
    EnterGain(*this, kPreGainLeft, mirror.preGain[0] - first);
    mirror.preGain[0] = ParameterAt(kPreGainLeft)->value;
  }
  ResetMeters();
}
