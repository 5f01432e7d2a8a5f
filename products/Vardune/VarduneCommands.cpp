// The editor's commands: the codes above the parameters that the editor's unbound controls and
// the display send to the parameter-change operation. A click command acts only while its button
// is held (a menu's choice counts as held); the group commands act on the active bands from the
// values their parameters hold, with fixed decimals.
#include <algorithm>
#include <cmath>

#include "framework/graphics/controls/IBitmapControlSlider2.h"
#include "framework/graphics/controls/IDragButton.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Vardune/Vardune.h"

using namespace vardune;

namespace {

// The limit is the linear value of -144 dB, so the result meets the floor without a jump and log10
// never sees zero.
double Db(double x) noexcept { return std::fabs(x) > 6.309e-8 ? 20 * std::log10(std::fabs(x)) : -144.0; }

}  // namespace

// Sorts a code into one of three groups: steps for all active bands, the per-band meter codes, and
// single commands. Changes are merged into the caller's edit, which may already hold others.
// Without an editor there are no keys or mouse state to read, so nothing runs.
void Vardune::RunCommand(int code, EqBandEdit& edit) {
  if (!editor) return;
  const IMouseKeys& keys = editor->lastKeys;
  const bool held = editor->mouseDown;
  auto active = [this](int b) { return BandMode(b) != kOff; };
  auto value = [this](int b, int setting) {
    return RoundToDecimals(ParameterAt(BandParam(b, setting))->value, setting == kFreq || setting == kQ ? 3 : 1);
  };
  auto allBands = [&edit] { edit.Merge(EqBandEdit{true, true, -1}); };

  // The three excluded codes would pass the range test, but they compute values from meters or
  // frequencies instead of stepping by a control's movement, so they must reach the switch below.
  if (code >= kCommandAllFrequencies && code <= kCommandAllRanges && code != kCommandThresholdsFromMaxima &&
      code != kCommandAttacksFromFrequencies && code != kCommandReleasesFromFrequencies) {
    StepActiveBands(code, edit);
    return;
  }
  // Each band owns three consecutive codes: the first two reset its meter, the third moves its
  // threshold. Offset 4 gives band 1 with remainder 1, a meter reset with mask 2; offset 5 gives
  // band 1 with remainder 2, the slider.
  if (code >= kCommandBandMeters && code < kCommandBandMeters + 3 * kBands) {
    const int b = (code - kCommandBandMeters) / 3;
    if ((code - kCommandBandMeters) % 3 == 2)
      MoveThresholdBySlider(b, edit);
    else if (held)
      RequestBandMeterReset(1u << b);
    return;
  }
  switch (code) {
    case kCommandDisplay:
      edit.Merge(DispatchDisplayEvent());
      break;
    case kCommandPresetSaved:
      RebuildPresetList(false);
      break;
    case kCommandSaveDefault:
      SaveDefaultPreset(FormatDataFolder().Get());
      break;
    case kCommandToggleAllStaticDynamic:
      if (!held) break;
      for (int b = 0; b < kBands; ++b) {
        const int mode = BandMode(b);
        // With Shift, bands that are on go off and those that are off come on as dynamic. Without
        // it, bands that are off are left alone and the rest swap static and dynamic one by one,
        // so a mixed set stays mixed.
        if (keys.S)
          EnterBandSetting(b, kActive, mode != kOff ? kOff : kDynamic);
        else if (mode != kOff)
          EnterBandSetting(b, kActive, mode == kStatic ? kDynamic : kStatic);
      }
      bandEditor.SyncChannelModeDisplayParams(-1);
      allBands();
      break;
    case kCommandResetAnalyzerView:
    case kCommandViewReset:
      if (!held) break;
      bandEditor.ResetFrequencyView();
      // Both codes reset the frequency and EQ scale views; they differ in whether the gain view
      // and slope or the gain scale go back too. The mirror takes the value returned by the edit,
      // keeping it in step with the parameter.
      if (code == kCommandResetAnalyzerView) {
        bandEditor.ResetGainView();
        mirror.slope = bandEditor.EnterPlainAsEdit(kSlope, ParameterAt(kSlope)->defaultValue);
      } else {
        mirror.gScale = bandEditor.EnterPlainAsEdit(kGScale, ParameterAt(kGScale)->defaultValue);
      }
      bandEditor.ResetEqScaleView();
      break;
    case kCommandResetSpectra:
      for (CSpectrumAnalyser* analyser : {&preAnalyser, &sideChainAnalyser, &postAnalyser}) analyser->Reset();
      ResetBandMeters();
      break;
    // Puts each active band's threshold at its metered maximum: a linear 0.5 becomes -6.0 dB after
    // rounding. Alt enters 0 dB instead.
    case kCommandThresholdsFromMaxima:
      if (!held) break;
      for (int b = 0; b < kBands; ++b)
        if (active(b))
          EnterBandSetting(b, kThreshold,
                           keys.A ? 0.0 : RoundToDecimals(Db(meterHandover.Current().band[b].maximum), 1));
      allBands();
      break;
    // Each active band gets the time that the curve gives for its own frequency; at 1 kHz that is
    // an attack of about 4.69 or a release of about 9.94. Alt enters the parameter's minimum
    // instead.
    case kCommandAttacksFromFrequencies:
    case kCommandReleasesFromFrequencies: {
      if (!held) break;
      const int setting = code == kCommandAttacksFromFrequencies ? kAttack : kRelease;
      for (int b = 0; b < kBands; ++b) {
        if (!active(b)) continue;
        const double f = value(b, kFreq);
        const double time = setting == kAttack ? AutoAttackForFrequency(f) : AutoReleaseForFrequency(f);
        EnterBandSetting(b, setting, keys.A ? ParameterAt(BandParam(b, setting))->minimum : RoundToDecimals(time, 3));
      }
      allBands();
      break;
    }
    case kCommandInputMaximum:
    case kCommandInputOver:
    case kCommandOutputMaximum:
    case kCommandOutputOver:
      // The bit is added to the requests already pending, so a band meter reset that is still
      // waiting is not lost. All four codes raise the same request.
      if (held) meterResetRequests.fetch_or(kMainMeterReset, std::memory_order_release);
      break;
    case kCommandEqZoomOut:
    case kCommandEqZoomIn:
      if (!held) break;
      bandEditor.StepEqScale(code == kCommandEqZoomIn);
      // While the scales are linked, the gain scale takes the same step in the same direction.
      if (mirror.linkEq) bandEditor.StepGainScale(code == kCommandEqZoomIn);
      break;
    case kCommandFrequencyZoomOut:
    case kCommandFrequencyZoomIn:
      if (held) bandEditor.ZoomFrequencyView(code == kCommandFrequencyZoomOut);
      break;
    default:
      break;
  }
}

// Moves one setting on every band that is on, by the movement of the group button behind the code.
// RunCommand must have checked the editor first. Nothing happens if the button has no control
// index or is neither dragged nor wheeled.
void Vardune::StepActiveBands(int code, EqBandEdit& edit) {
  const int senderIndex = senders.groupButton[code - kCommandAllFrequencies];
  auto* sender = senderIndex >= 0 ? static_cast<IDragButton*>(editor->GetControl(senderIndex)) : nullptr;
  if (!sender || !(sender->dragging || sender->wheeling)) return;
  const IMouseKeys& keys = editor->lastKeys;
  const bool drag = sender->dragging;
  const double steps = sender->movement;
  // The step per movement by drag and by wheel; Shift is fine, else Ctrl coarse.
  auto step = [&](double byDrag, double byWheel, double coarseWheel = 2.0) {
    const double d = steps * (drag ? byDrag : byWheel);
    // Shift wins when both keys are down. A drag movement of 10 at 0.15 gives 1.5, 0.15 with Shift
    // and 3 with Ctrl.
    return keys.S ? d * 0.1 : keys.C ? d * (drag ? 2.0 : coarseWheel) : d;
  };
  int setting = kFreq;
  switch (code) {
    case kCommandAllFrequencies: setting = kFreq; break;
    case kCommandAllQs: setting = kQ; break;
    case kCommandAllGains: setting = kMakeup; break;
    case kCommandAllThresholds: setting = kThreshold; break;
    case kCommandAllRatios: setting = kRatio; break;
    case kCommandAllAttacks: setting = kAttack; break;
    case kCommandAllReleases: setting = kRelease; break;
    default: setting = kRange; break;
  }
  for (int b = 0; b < kBands; ++b) {
    if (BandMode(b) == kOff) continue;
    // Stepping starts from the rounded value, three decimals for frequency and Q and one for the
    // rest, so hidden digits do not build up.
    const double v = RoundToDecimals(ParameterAt(BandParam(b, setting))->value, setting == kFreq || setting == kQ ? 3 : 1);
    double moved = v;
    switch (setting) {
      case kFreq:
        // Scaling by a common factor keeps the bands' musical intervals. A drag movement of 10
        // gives 10 to the power 0.1, taking 1000 Hz to about 1259 Hz. Here drag and wheel share a
        // sign, while for the other settings a positive drag lowers the value and a positive wheel
        // step raises it.
        moved = v * std::pow(10.0, step(0.01, 0.1, 3.0));
        break;
      case kQ:
        moved = drag ? v - step(0.01, 0.1) : v + step(0.01, 0.1);
        break;
      case kRatio:
        moved = drag ? v - step(0.05, 1.0) : v + step(0.05, 1.0);
        break;
      // Times also move by ratio: a plain drag movement of 100 halves them, and two plain wheel
      // steps double them.
      case kAttack:
      case kRelease:
        // Halved and doubled: the times' lowest value (0.1 ms) keeps them above 0.
        moved = drag ? v / std::pow(2.0, step(0.01, 0.5)) : v * std::pow(2.0, step(0.01, 0.5));
        break;
      default:  // makeup, threshold, range
        moved = drag ? v - step(0.15, 1.0) : v + step(0.15, 1.0);
        break;
    }
    EnterBandSetting(b, setting, moved);
  }
  edit.Merge(EqBandEdit{true, true, -1});
}

// Moves one band's threshold from its slider, by drag position or by wheel. Touching the threshold
// makes the band dynamic, even if it was off, and this is done before the new value is entered.
void Vardune::MoveThresholdBySlider(int b, EqBandEdit& edit) {
  const int senderIndex = senders.thresholdSlider[b];
  auto* slider = senderIndex >= 0 ? static_cast<IBitmapControlSlider2*>(editor->GetControl(senderIndex)) : nullptr;
  if (!slider || !(slider->dragging || slider->wheeling)) return;
  MakeBandDynamic(b);
  const int index = BandParam(b, kThreshold);
  // A drag is absolute, from the marker's place on the track: position 0.25 gives -15 dB, and
  // positions beyond the ends are held to 0 and -60 dB.
  if (slider->dragging) {
    // The marker's track runs from 0 dB at the top to -60 dB at the bottom.
    EnterBandSetting(b, kThreshold, -60.0 * std::clamp(slider->dragPosition, 0.0, 1.0));
  } else {
    // The wheel is relative and works on the normalized value, so it goes through EnterAsEdit and
    // has to follow the setting itself.
    bandEditor.EnterAsEdit(index, ParameterAt(index)->GetNormalized() + slider->wheelStep * kThresholdWheelStep);
    FollowBandSetting(b, kThreshold);
  }
  edit.Merge(EqBandEdit{true, true, b});
}

// Turns the display's event flags and the held keys into edits, view changes or listening. A left
// press is handled on its own first; then at most one of right click, double click, drag, wheel,
// hover and release runs, in that order. An event over no band acts on the view or on listening
// and returns an empty edit.
EqBandEdit Vardune::DispatchDisplayEvent() {
  EqBandEdit result;
  if (!display || !editor) return result;
  IScope& s = *display;
  const bool shift = editor->lastKeys.S, control = editor->lastKeys.C, alt = editor->lastKeys.A;
  const int band = s.hitBand;
  const bool onBand = band >= 0 && band < kBands;
  EqBandEditor& edit = bandEditor;

  if (s.leftButton) {
    // With Shift and Ctrl, a left press carries out the menu choice held in the scope, just as a
    // plain right click does.
    if (onBand && shift && control) {
      result.Merge(RunBandMenuCommand(s.menuAction, s.menuValue));
    } else if (onBand && !shift && !control && !alt) {
      edit.SyncChannelModeDisplayParams(band);
    } else if (!onBand && control && !shift) {
      StartBandListen();
    } else if (!onBand && alt && !shift && !control) {
      if (s.bottomStripFlag) {
        edit.ResetFrequencyView();
      } else if (s.leftStripFlag) {
        edit.ResetGainView();
        // Linked gain axes must be reset together, or the two scales would no longer agree.
        if (mirror.linkEq) edit.ResetEqScaleView();
      } else if (s.rightStripFlag) {
        edit.ResetEqScaleView();
        if (mirror.linkEq) edit.ResetGainView();
      }
    } else if (!onBand && !shift && !control && !alt) {
      edit.SyncChannelModeDisplayParams(-1);
    }
  }

  if (s.rightButton) {
    if (onBand && !shift && !control && !alt) result.Merge(RunBandMenuCommand(s.menuAction, s.menuValue));
  } else if (s.doubleClick) {
    if (onBand && control && !shift)
      result.Merge(ResetSelectedBand());
    else if (onBand && !shift && !control && !alt)
      result.Merge(ToggleSelectedBandActive());
  } else if (s.dragging) {
    if (onBand) {
      // The key pairs are tested before the single keys, since Alt with Ctrl would otherwise be
      // taken for a threshold drag. Alt moves the threshold, Ctrl the frequency alone, and Shift
      // makes these finer.
      if (alt && control) {
        if (!shift) result.Merge(DragBandRange(false));
      } else if (alt) {
        result.Merge(DragBandThreshold(shift));
      } else if (control) {
        result.Merge(edit.DragBandFrequency(shift));
        FollowBandSetting(band, kFreq);
      } else {
        // A drag without Alt or Ctrl moves on both axes, so two edits are merged and both settings
        // are followed.
        result.Merge(edit.DragBandGainOrQ(shift));
        result.Merge(edit.DragBandFrequency(shift));
        FollowBandSetting(band, kMakeup);
        FollowBandSetting(band, kFreq);
      }
    } else if (shift && !control && !alt) {
      // On empty ground Shift-drag zooms by the same route as the plain wheel.
      ZoomView();
    } else if (control && !shift) {
      StartBandListen();
    } else if (!shift && !control && !alt) {
      edit.ScrollFrequencyView();
      edit.ScrollGainView();
    }
  } else if (s.wheel) {
    if (onBand) {
      // Same order of tests as for a drag; here Ctrl steps the channel mode, Ctrl with Shift the
      // type, and the wheel without Ctrl or Alt changes Q.
      if (alt && control) {
        if (!shift) result.Merge(WheelBandRange(false));
      } else if (alt) {
        result.Merge(WheelBandThreshold(shift));
      } else if (control && shift) {
        result.Merge(edit.StepBandType());
        FollowBandSetting(band, kType);
      } else if (control) {
        result.Merge(edit.StepBandChannelMode());
        FollowBandSetting(band, kChMode);
      } else {
        result.Merge(edit.WheelBandQ(shift));
        FollowBandSetting(band, kQ);
      }
    } else if (!shift && !control && !alt) {
      ZoomView();
    }
  } else if (s.hover) {
    // The frame of the band under the pointer lights up.
    for (int b = 0; b < kBands; ++b)
      if (controls.bandFrame[b] >= 0) editor->SetControlValue(controls.bandFrame[b], b == band ? 1.0 : 0.0);
  } else if (s.release) {
    // Runs on a release that reaches this branch, whether or not listening was on; stopping twice
    // changes nothing.
    StopBandListen();
  }
  return result;
}

void Vardune::ZoomView() {
  // The strip under the pointer zooms its axis; the gain axes move together while linked.
  if (!display) return;
  if (display->bottomStripFlag) {
    bandEditor.ZoomFrequencyViewByWheel();
  } else if (display->leftStripFlag) {
    bandEditor.ScrollGainScale();
    if (mirror.linkEq) bandEditor.ScrollEqScale();
  } else if (display->rightStripFlag) {
    bandEditor.ScrollEqScale();
    if (mirror.linkEq) bandEditor.ScrollGainScale();
  }
}
