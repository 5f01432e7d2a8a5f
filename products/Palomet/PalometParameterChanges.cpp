// A parameter's new value reaches the ride's settings, the scope's, or the limits it must keep:
// a low cut above the high cut, or a range minimum above its maximum, is held at the other. A
// whole state's values go in as they were saved (a host that echoes its automation to the
// controller can leave a pair out of order; holding one then would change the state it loaded),
// and the settings take each pair in order.
#include <algorithm>

#include "framework/core/HeapString.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Palomet/Palomet.h"

using namespace palomet;

void Palomet::PullBack(int index, double plain) {
  IParamValue* parameter = ParameterAt(index);
  if (parameter->value == plain) return;
  if (IsEditorGesture(index)) {
    SetParameterFromGUI1(index, plain, false);  // within the user's edit, so the host records it
  } else {
    parameter->StoreValue(plain);
  }
  if (editor) editor->ReceiveParameterValue(index, plain, false);
}

void Palomet::ApplyParameterChange(int index) {
  if (index == kPresetDump) {
    WritePresetDumpOnShiftClick();
    return;
  }
  IScopedLock lock(&instanceLock);
  // A change that a change of this one sets off on the same thread is dropped.
  if (inParameterChange) return;
  inParameterChange = true;
  const IParamValue* parameter = index >= 0 && index < kNumDeclared ? ParameterAt(index) : nullptr;
  const double value = parameter ? parameter->value : 0.0;
  const int whole = int(value);
  RideSettings& s = engine.settings;
  bool scopeChanged = true;
  switch (index) {
    case kCurrentGain:
      if (s.automationMode == kAutomationRead) engine.currentGain = value;
      scopeChanged = false;
      break;
    case kFilterMode:
      s.preFilter = whole;
      engine.ResetRide();
      break;
    case kLowCut:
      if (!IsApplyingWholeState()) PullBack(kLowCut, std::min(value, ParameterAt(kHighCut)->value));
      s.lowCut = std::min(ParameterAt(kLowCut)->value, ParameterAt(kHighCut)->value);
      engine.DesignLowCut();
      break;
    case kHighCut:
      if (!IsApplyingWholeState()) PullBack(kHighCut, std::max(value, ParameterAt(kLowCut)->value));
      s.highCut = std::max(ParameterAt(kLowCut)->value, ParameterAt(kHighCut)->value);
      engine.DesignHighCut();
      break;
    case kMode:
      s.inputMode = whole;
      engine.ResetRide();
      break;
    case kTargetLevel:
      s.targetLevel = value;
      break;
    case kSensitivity:
      // Whole milliseconds: a fraction more is no change and resets nothing.
      if (double(whole) != s.sensitivityMs) engine.SetSensitivity(whole);
      scopeChanged = false;
      break;
    case kPreDelay:
      if (value != s.preDelayMs) {
        s.preDelayMs = value;
        engine.ApplyPreDelay();
        engine.ResetRide();
      }
      scopeChanged = false;
      break;
    case kNoiseLevel:
      s.noiseLevel = value;
      break;
    case kRangeMin:
      if (!IsApplyingWholeState()) PullBack(kRangeMin, std::min(value, ParameterAt(kRangeMax)->value));
      s.rangeMin = std::min(ParameterAt(kRangeMin)->value, ParameterAt(kRangeMax)->value);
      break;
    case kRangeMax:
      if (!IsApplyingWholeState()) PullBack(kRangeMax, std::max(value, ParameterAt(kRangeMin)->value));
      s.rangeMax = std::max(ParameterAt(kRangeMin)->value, ParameterAt(kRangeMax)->value);
      break;
    case kIdleGain:
      s.idleGain = value;
      break;
    case kVolume:
      s.volume = value;
      scopeChanged = false;
      break;
    case kAB:
      s.ab = whole;
      scopeChanged = false;
      break;
    case kAutomation: {
      // This host sends the switch's value back as automation of its own; it would undo the mode.
      constexpr int kReasonHostId = 30;
      if (HostId() != kReasonHostId && whole >= kAutomationIdle && whole <= kAutomationRead) s.automationMode = whole;
      scopeChanged = false;
      break;
    }
    case kSync:
      sync = whole;
      scopeChanged = false;
      break;
    case kScopeXScale:
      scope.window.xScale = value;
      scope.window.UpdateTime();
      break;
    case kScopeXOffset:
      scope.window.xOffset = value;
      scope.window.UpdateTime();
      break;
    case kScopeYScale:
      scope.window.yScale = value;
      scope.window.UpdateLevel();
      break;
    case kScopeYOffset:
      scope.window.yOffset = value;
      scope.window.UpdateLevel();
      break;
    case kScopeInputOnOff:
      scope.mainOn = whole;
      break;
    case kScopeOutputOnOff:
      scope.controlOn = whole;
      break;
    case kScopeGainOnOff:
      scope.gainOn = whole;
      break;
    case kScopeRideOnOff:
      scope.rideOn = whole;
      break;
    case kScopePauseOnOff:
      scope.pause = whole;
      break;
    case kScopeReset:
      // Each press of the button, whichever value it sends; a host's value or a load of the
      // state empties nothing.
      if (IsEditorGesture(index)) scope.history.Clear();
      break;
    case kScopeScreenOn:
      scope.screenOn = whole;
      break;
    default:
      scopeChanged = false;  // the undeclared slots and anything unknown
      break;
  }
  if (scopeChanged) {
    scope.targetLevel = s.targetLevel;
    scope.noiseLevel = s.noiseLevel;
    scope.rangeMin = s.rangeMin;
    scope.rangeMax = s.rangeMax;
    scope.idleGain = s.idleGain;
    scope.inputMode = s.inputMode;
    PublishScope();
  }
  latencySamples = LatencySamples();
  requestedLatency = latencySamples;
  ReportLatencyToHost(latencySamples);
  inParameterChange = false;
}

void Palomet::WritePresetDumpOnShiftClick() {
  // Only the user's press with Shift held, on the editor thread; the file is written outside the
  // instance lock (the values are copied under it), so a block never waits for the disk.
  if (!editor || !editor->GestureHeld() || !editor->lastKeys.S) return;
  HeapString folder;
  editor->GetPluginPath(&folder);
  WritePresetDump(folder.Get(), kNamedParameterTable, true);
}
