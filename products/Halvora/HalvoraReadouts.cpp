// What the editor shows of the settings and the measurement: which group of controls is
// visible, the readout labels and units, the readout texts, alert lamps and counters, and the
// bar meters. Runs on the GUI thread: the readouts and meters from a set the audio thread took
// (EditorReadouts), without the instance lock; the labels and groups as the settings ask.
#include <cmath>
#include <cstdio>
#include <ctime>

#include <sys/time.h>

#include "dsp/loudness/display/IGraphControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/meters/IDynaMeterControl.h"
#include "framework/graphics/meters/IMeterControl.h"
#include "framework/graphics/vector/ITextControl_SVG1.h"
#include "products/Halvora/Halvora.h"
#include "products/Halvora/HalvoraEditorLayout.h"

using namespace halvora;

namespace {

constexpr double kFloor = -143.9;  // below it a reading shows "-inf"
constexpr int kMaxCount = 999;

// Gives null when there is no editor or when the control at the index is of another type, so
// callers test the pointer instead of the editor.
template <class Control>
Control* ControlAt(IGraphics* editor, int index) {
  return editor ? dynamic_cast<Control*>(editor->GetControl(index)) : nullptr;
}

void SetText(IGraphics* editor, int index, const char* text) {
  if (auto* control = ControlAt<ITextControl_SVG1>(editor, index)) control->SetTextIfChanged(text);
}

void SetHidden(IGraphics* editor, int index, bool hidden) {
  if (IControl* control = editor ? editor->GetControl(index) : nullptr) control->SetHidden(hidden);
}

// Counts above kMaxCount stay at the cap, so 1200 shows as " 999" and the text keeps a bounded
// width.
void ShowCount(IGraphics* editor, int index, int count) {
  char text[24];
  std::snprintf(text, sizeof text, " %d", std::min(count, kMaxCount));
  SetText(editor, index, text);
}

// Maps an unknown mode to 0, which keeps the label lookups in UpdateReadoutLabels to entries 2 to
// 4, or 5 to 7 with dialogue gating.
int LoudnessRangeIndex(int mode) noexcept { return mode >= 0 && mode <= 2 ? mode : 0; }

}  // namespace

void Halvora::SetControlGroupHidden(const std::vector<int>& group, bool hidden) {
  for (size_t i = 0; i < group.size(); ++i) SetHidden(editor, group[i], hidden);
}

// Hides all the switchable groups first and then shows the one that applies, so the result does
// not depend on what was visible before. Call it after setupMode, displayMode or setupPage has
// changed.
void Halvora::UpdateControlGroups() {
  if (!editor) return;
  if (IControl* background = editor->GetControl(ui.backgroundControlIndex)) background->RefreshValue(true);
  SetControlGroupHidden(ui.meterViewGroup, true);
  SetControlGroupHidden(ui.graphViewGroup, true);
  SetHidden(editor, ui.setupPageSelectorIndex, true);
  for (const auto& page : ui.setupPageGroups) SetControlGroupHidden(page, true);
  if (setupMode == 0) {
    // A displayMode of 0 shows the meters and any other value shows the graph. The return leaves
    // the page selector and the set-up pages hidden.
    SetControlGroupHidden(displayMode == 0 ? ui.meterViewGroup : ui.graphViewGroup, false);
    return;
  }
  SetHidden(editor, ui.setupPageSelectorIndex, false);
  // A page number outside the table is not used as an index; the page selector then stands alone
  // with no page shown.
  if (setupPage >= 0 && setupPage < kSetupPages) SetControlGroupHidden(ui.setupPageGroups[setupPage], false);
}

// Works from the current settings members, while RefreshReadouts takes its modes from the set
// passed to it. Both must agree on which control carries which reading, so a change to one mode's
// layout has to be made in both.
void Halvora::UpdateReadoutLabels() {
  const UnitNames units = MakeUnitNames(lmUnitMode, referenceOffset, peakMode);
  const int range = LoudnessRangeIndex(loudnessRangeMode);
  SetText(editor, ui.slLabelControlIndex, "Short Term (SL)");
  SetText(editor, ui.timeLabelControlIndex, "Time");
  SetText(editor, ui.rangeLabelControlIndex, kReadoutLabels[2 + range]);
  SetText(editor, ui.peakLabelControlIndex, kReadoutLabels[peakMode == 1 ? 1 : 0]);
  SetText(editor, ui.limiterUnitControlIndex, units.peak);
  SetText(editor, ui.ilUnitControlIndex, units.loudness);
  SetText(editor, ui.slUnitControlIndex, units.loudness);
  SetText(editor, ui.rangeUnitControlIndex, units.range);
  SetText(editor, ui.peakUnitControlIndex, units.peak);
  const bool dialogue = gatingMode == LoudnessMeter::kDialogue;
  SetText(editor, ui.ilLabelControlIndex, dialogue ? "IL DIAL" : "Integrated (IL)");
  SetText(editor, ui.rangeLabelControlIndex, kReadoutLabels[(dialogue ? 5 : 2) + range]);
  SetHidden(editor, ui.ilSecondaryControlIndex, !dialogue);
  SetText(editor, ui.mlLabelControlIndex, dialogue ? "DIAL Percentage" : "Momentary (ML)");
  // With dialogue gating this readout carries the speech percentage instead of the momentary
  // loudness, so its unit changes and its maximum is hidden. RefreshReadouts makes the same switch
  // for the value.
  SetText(editor, ui.mlUnitControlIndex, dialogue ? "%" : units.loudness);
  SetHidden(editor, ui.mlMaxControlIndex, dialogue);
  SetHidden(editor, ui.dialFrameControlIndex, !dialogue);
  // The low and high bounds belong to range mode 0; modes 1 and 2 show single figures and have no
  // use for them.
  SetHidden(editor, ui.lraLowControlIndex, loudnessRangeMode != 0);
  SetHidden(editor, ui.lraHighControlIndex, loudnessRangeMode != 0);
}

// Tests validity first, then the floor, and takes off the offset last. A value of -20.0 with an
// offset of -23.0 and one decimal gives "+3.0"; an invalid one gives "---" whatever its number.
void Halvora::ShowReadoutValue(int controlIndex, double value, double offset, double floor, bool valid,
                               const char* suffix, int decimals) {
  char text[24];
  if (!valid) {
    std::snprintf(text, sizeof text, "---");
  } else if (value < floor) {
    // The floor is compared with the raw value, so changing the reference offset does not alter
    // which readings show "-inf".
    std::snprintf(text, sizeof text, "-inf");
  } else {
    const double x = value - offset;
    // Zero counts as positive and shows "+0.0". Readings without decimals, such as the percentage,
    // never get a plus sign.
    const bool plus = x >= 0.0 && decimals != 0;
    // The test is for a null pointer, so an empty suffix still takes the first form and leaves a
    // trailing space after the number.
    if (suffix)
      std::snprintf(text, sizeof text, plus ? "+%.*f %s" : "%.*f %s", decimals, x, suffix);
    else
      std::snprintf(text, sizeof text, plus ? "+%.*f" : "%.*f", decimals, x);
  }
  SetText(editor, controlIndex, text);
}

void Halvora::RefreshReadouts(const EditorReadouts& r) {
  if (!editor) return;
  const bool dialogue = r.gatingMode == LoudnessMeter::kDialogue;
  const double offset = r.referenceOffset;

  int hours = r.clock[0], minutes = r.clock[1], seconds = r.clock[2], tenths = r.clock[3];
  // Timer modes 0 and 1 show the clock from the set, mode 2 replaces it with the local time of
  // day, and other modes show zeros.
  if (r.timerMode == 2) {
    timeval now{};
    gettimeofday(&now, nullptr);
    std::tm local{};
    const std::time_t t = now.tv_sec;
    localtime_r(&t, &local);
    hours = local.tm_hour, minutes = local.tm_min, seconds = local.tm_sec;
    // Microseconds become a single digit from 0 to 9: 730000 gives 7.
    tenths = static_cast<int>(now.tv_usec / 100000);
  } else if (r.timerMode != 0 && r.timerMode != 1) {
    hours = minutes = seconds = tenths = 0;
  }

  ShowReadoutValue(ui.ilValueControlIndex, r.il, offset, kFloor, r.hasIL, nullptr, 1);
  if (dialogue) {
    ShowReadoutValue(ui.ilSecondaryControlIndex, r.programIL, offset, kFloor, r.programHasIL, "IL", 1);
    editor->SetControlValue(ui.dialFrameControlIndex, r.speech ? 1.0 : 0.0);
  }
  if (IControl* box = editor->GetControl(ui.ilBoxControlIndex)) box->RefreshValue(true);
  ShowCount(editor, ui.ilAlertCountControlIndex, r.ilCount);

  ShowReadoutValue(ui.slValueControlIndex, r.sl, offset, kFloor, true, nullptr, 1);
  ShowReadoutValue(ui.slMaxControlIndex, r.slMax, offset, kFloor, true, "Max", 1);
  ShowCount(editor, ui.slAlertCountControlIndex, r.slCount);

  if (dialogue) {
    // A percentage is not a level, so it takes no offset, and its floor is 0. It is valid under
    // the same flag as the integrated reading: 42.4 shows as "42 ".
    ShowReadoutValue(ui.mlValueControlIndex, r.dialoguePercentage, 0.0, 0.0, r.hasIL, "", 0);
  } else {
    ShowReadoutValue(ui.mlValueControlIndex, r.ml, offset, kFloor, true, nullptr, 1);
    ShowReadoutValue(ui.mlMaxControlIndex, r.mlMax, offset, kFloor, true, "Max", 1);
  }

  // The time text is written only while measuring, so the last time shown stays in place
  // afterwards, even when the timer shows the time of day.
  if (r.measuring) {
    char text[24];
    std::snprintf(text, sizeof text, " %02d:%02d:%02d.%01d", hours, minutes, seconds, tenths);
    SetText(editor, ui.timeValueControlIndex, text);
  }

  // An unknown mode leaves the range texts as they were.
  switch (r.loudnessRangeMode) {
    case 0:
      // A range is the difference of two levels, so the reference offset cancels out and 0.0 is
      // passed. The low and high bounds below are levels and do take the offset.
      ShowReadoutValue(ui.rangeValueControlIndex, r.lra, 0.0, kFloor, r.hasLRA, nullptr, 1);
      ShowReadoutValue(ui.lraLowControlIndex, r.lraLow, offset, kFloor, r.hasLRA, nullptr, 1);
      ShowReadoutValue(ui.lraHighControlIndex, r.lraHigh, offset, kFloor, r.hasLRA, nullptr, 1);
      if (dialogue)
        ShowReadoutValue(ui.rangeSecondaryControlIndex, r.programLRA, 0.0, kFloor, r.programHasLRA, "LRA", 1);
      else
        ShowReadoutValue(ui.rangeSecondaryControlIndex, r.psr, 0.0, kFloor, r.slReady, "PSR", 1);
      break;
    case 1:
      ShowReadoutValue(ui.rangeValueControlIndex, r.plr, 0.0, kFloor, true, nullptr, 1);
      ShowReadoutValue(ui.rangeSecondaryControlIndex, r.psr, 0.0, kFloor, r.slReady, "PSR", 1);
      break;
    case 2:
      ShowReadoutValue(ui.rangeValueControlIndex, r.psr, 0.0, kFloor, r.slReady, nullptr, 1);
      ShowReadoutValue(ui.rangeSecondaryControlIndex, r.psrMin, 0.0, kFloor, r.slReady, "Min", 1);
      break;
    default: break;
  }

  ShowReadoutValue(ui.peakValueControlIndex, r.peakMax, 0.0, kFloor, true, nullptr, 1);
  ShowCount(editor, ui.peakAlertCountControlIndex, r.peakCount);

  // The order must match that of r.lamp. If kLamps grew without a new entry here, the missing one
  // would be 0 and the loop would set control 0.
  const int lamps[EditorReadouts::kLamps] = {ui.ilAlertLedControlIndex, ui.slAlertLedControlIndex,
                                             ui.mlAlertLedControlIndex, ui.rangeAlertLedControlIndex,
                                             ui.peakAlertLedControlIndex};
  for (int i = 0; i < EditorReadouts::kLamps; ++i) editor->SetControlValue(lamps[i], r.lamp[i]);

  if (IControl* graph = editor->GetControl(ui.graphControlIndex)) graph->RefreshValue(false);
}

// The meters get raw levels; the reference offset is taken off only in the texts. Without a
// short-term meter nothing here is updated, which also covers a missing editor.
void Halvora::RefreshMeters(const EditorReadouts& r) {
  auto* sl = ControlAt<IMeterControl>(editor, ui.slMeterControlIndex);
  if (!sl) return;
  auto bar = [](IMeterControl* meter, double level, double peak, bool over) {
    if (!meter) return;
    meter->level = level;
    meter->peak = peak;
    // These two bars have no held maximum, so the marker is switched off and its value parked
    // below kFloor.
    meter->held = -144.0;
    meter->showHeld = 0;
    meter->over = over ? 1.0 : 0.0;
    meter->RefreshValue(true);
  };
  bar(sl, r.sl, r.slMax, r.slOver);
  bar(ControlAt<IMeterControl>(editor, ui.mlMeterControlIndex), r.ml, r.mlMax, r.mlOver);

  // The mode is checked before the switch, so the default branch below stands for mode 2 alone,
  // and an unknown mode leaves the meter untouched.
  if (auto* range = ControlAt<IDynaMeterControl>(editor, ui.rangeMeterControlIndex);
      range && r.loudnessRangeMode >= 0 && r.loudnessRangeMode <= 2) {
    switch (r.loudnessRangeMode) {
      case 0:
        range->valueA = r.lraLow;
        range->valueB = r.lraHigh;
        range->nominalWidth = 0.0;
        break;
      case 1:
        range->valueA = r.plr;
        range->valueB = 0.0;
        // Modes 1 and 2 draw one value against its threshold, where mode 0 passes a pair of bounds
        // and no width.
        range->nominalWidth = r.plrThreshold;
        break;
      default:
        range->valueA = r.psr;
        range->valueB = 0.0;
        range->nominalWidth = r.psrThreshold;
        break;
    }
    range->mode = r.loudnessRangeMode;
    range->reference = r.slMax;
    range->visible = r.slReady ? 1 : 0;
    range->RefreshValue(true);
  }

  for (int k = 0; k < kMeterChannels; ++k) {
    auto* meter = ControlAt<IMeterControl>(editor, ui.channelMeterControlIndex[k]);
    // A missing channel meter is skipped and the remaining channels are still updated.
    if (!meter) continue;
    meter->over = r.channelOver[k] ? 1.0 : 0.0;
    meter->level = r.channelLevel[k];
    // Two different maxima go in here: the peak hold as the peak, and the channel's maximum level
    // as the held marker, which is switched on for these meters.
    meter->peak = r.channelPeakHold[k];
    meter->held = r.channelMaxLevel[k];
    meter->showHeld = 1;
    meter->RefreshValue(true);
  }
}
