// What the editor shows of the settings and the measurement: which group of controls is
// visible, the readout labels and units, the readout texts, alert lamps and counters, and the
// bar meters. Runs on the GUI thread. The refresh tick holds the instance lock (taken only when
// it is free, so the audio thread never waits for the editor) while it reads the clocks and the
// alert trackers and sets the lamp latches.
#include <cmath>
#include <cstdio>
#include <ctime>

#include <sys/time.h>

#include "dsp/loudness/display/IGraphControl.h"
#include "framework/core/ITransportInfo.h"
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

void ShowCount(IGraphics* editor, int index, int count) {
  char text[24];
  std::snprintf(text, sizeof text, " %d", std::min(count, kMaxCount));
  SetText(editor, index, text);
}

int LoudnessRangeIndex(int mode) noexcept { return mode >= 0 && mode <= 2 ? mode : 0; }

}  // namespace

void Halvora::SetControlGroupHidden(const std::vector<int>& group, bool hidden) {
  for (size_t i = 0; i < group.size(); ++i) SetHidden(editor, group[i], hidden);
}

void Halvora::UpdateControlGroups() {
  if (!editor) return;
  if (IControl* background = editor->GetControl(ui.backgroundControlIndex)) background->RefreshValue(true);
  SetControlGroupHidden(ui.meterViewGroup, true);
  SetControlGroupHidden(ui.graphViewGroup, true);
  SetHidden(editor, ui.setupPageSelectorIndex, true);
  for (const auto& page : ui.setupPageGroups) SetControlGroupHidden(page, true);
  if (setupMode == 0) {
    SetControlGroupHidden(displayMode == 0 ? ui.meterViewGroup : ui.graphViewGroup, false);
    return;
  }
  SetHidden(editor, ui.setupPageSelectorIndex, false);
  if (setupPage >= 0 && setupPage < kSetupPages) SetControlGroupHidden(ui.setupPageGroups[setupPage], false);
}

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
  SetText(editor, ui.mlUnitControlIndex, dialogue ? "%" : units.loudness);
  SetHidden(editor, ui.mlMaxControlIndex, dialogue);
  SetHidden(editor, ui.dialFrameControlIndex, !dialogue);
  SetHidden(editor, ui.lraLowControlIndex, loudnessRangeMode != 0);
  SetHidden(editor, ui.lraHighControlIndex, loudnessRangeMode != 0);
}

void Halvora::ShowReadoutValue(int controlIndex, double value, double offset, double floor, bool valid,
                               const char* suffix, int decimals) {
  char text[24];
  if (!valid) {
    std::snprintf(text, sizeof text, "---");
  } else if (value < floor) {
    std::snprintf(text, sizeof text, "-inf");
  } else {
    const double x = value - offset;
    const bool plus = x >= 0.0 && decimals != 0;
    if (suffix)
      std::snprintf(text, sizeof text, plus ? "+%.*f %s" : "%.*f %s", decimals, x, suffix);
    else
      std::snprintf(text, sizeof text, plus ? "+%.*f" : "%.*f", decimals, x);
  }
  SetText(editor, controlIndex, text);
}

void Halvora::ShowAlertPair(int controlIndex, AlertTracker& minTracker, AlertTracker& maxTracker, bool enabled) {
  if (!editor) return;
  if (!enabled) {
    editor->SetControlValue(controlIndex, 0.0);
    return;
  }
  if (minTracker.shown || maxTracker.shown) return;
  if (maxTracker.mode == AlertTracker::kLatched && maxTracker.active) {
    maxTracker.shown = 1;
    editor->SetControlValue(controlIndex, 1.0 / 3.0);
  }
  if (minTracker.mode == AlertTracker::kLatched && minTracker.active) {
    minTracker.shown = 1;
    editor->SetControlValue(controlIndex, 1.0);
  }
  if (minTracker.shown || maxTracker.shown) return;
  const bool minAuto = minTracker.mode == AlertTracker::kSelfClearing;
  const bool maxAuto = maxTracker.mode == AlertTracker::kSelfClearing;
  double lamp = 0.0;
  if (minAuto && maxAuto) lamp = maxTracker.active ? 1.0 / 3.0 : minTracker.active ? 1.0 : 2.0 / 3.0;
  else if (minAuto) lamp = minTracker.active ? 1.0 : 2.0 / 3.0;
  else if (maxAuto) lamp = maxTracker.active ? 1.0 / 3.0 : 2.0 / 3.0;
  editor->SetControlValue(controlIndex, lamp);
}

void Halvora::ShowAlertSingle(int controlIndex, AlertTracker& tracker, bool enabled) {
  if (!editor) return;
  if (!enabled) {
    editor->SetControlValue(controlIndex, 0.0);
    return;
  }
  if (tracker.shown) return;
  if (tracker.mode == AlertTracker::kSelfClearing) {
    editor->SetControlValue(controlIndex, tracker.active ? 1.0 / 3.0 : 2.0 / 3.0);
  } else if (tracker.mode == AlertTracker::kLatched && tracker.active) {
    tracker.shown = 1;
    editor->SetControlValue(controlIndex, 1.0 / 3.0);
  }
}

void Halvora::RefreshReadouts(bool updateTime) {
  if (!editor) return;
  const LoudnessMeter& m = *loudnessMeter;
  const bool hasIL = m.HasIntegratedLoudness();
  const bool hasLRA = m.HasLoudnessRange();
  const bool slReady = m.ShortTermWindow().HasValue();
  const bool mlReady = m.MomentaryWindow().HasValue();
  const bool dialogue = gatingMode == LoudnessMeter::kDialogue;

  int hours = 0, minutes = 0, seconds = 0, tenths = 0;
  if (timerMode == 0 || timerMode == 1) {
    const ElapsedClock* clock = &measureClock;
    if (timerMode == 1) {
      ITransportInfo transport{120.0, -1.0, -1.0, -1.0, -1.0, -1.0, 4, 4, false, false};
      HostTransport(&transport);
      hostClock.SetFromSamples(transport.samplePosition, dspSampleRate);
      clock = &hostClock;
    }
    hours = clock->GetHours();
    minutes = clock->GetMinutes();
    seconds = clock->GetSeconds();
    tenths = clock->GetTenths();
  } else if (timerMode == 2) {
    timeval now{};
    gettimeofday(&now, nullptr);
    std::tm local{};
    const std::time_t t = now.tv_sec;
    localtime_r(&t, &local);
    hours = local.tm_hour, minutes = local.tm_min, seconds = local.tm_sec;
    tenths = static_cast<int>(now.tv_usec / 100000);
  }

  ShowReadoutValue(ui.ilValueControlIndex, m.GetIntegratedLoudness(), referenceOffset, kFloor, hasIL, nullptr, 1);
  if (dialogue) {
    ShowReadoutValue(ui.ilSecondaryControlIndex, m.GetProgramIntegratedLoudness(), referenceOffset, kFloor,
                     m.ProgramHasBlocks(), "IL", 1);
    editor->SetControlValue(ui.dialFrameControlIndex, m.SpeechFlag() ? 1.0 : 0.0);
  }
  if (IControl* box = editor->GetControl(ui.ilBoxControlIndex)) box->RefreshValue(true);
  const AlertTracker* ilPair = dialogue ? &alerts[kILDialMin] : &alerts[kILMin];
  const AlertTracker* ilMax = dialogue ? &alerts[kILDialMax] : &alerts[kILMax];
  ShowCount(editor, ui.ilAlertCountControlIndex, ilPair->count + ilMax->count);

  ShowReadoutValue(ui.slValueControlIndex, m.GetShortTermLoudness(), referenceOffset, kFloor, true, nullptr, 1);
  ShowReadoutValue(ui.slMaxControlIndex, m.GetMaxShortTermLoudness(), referenceOffset, kFloor, true, "Max", 1);
  ShowCount(editor, ui.slAlertCountControlIndex, alerts[kSLMin].count + alerts[kSLMax].count);

  if (dialogue) {
    ShowReadoutValue(ui.mlValueControlIndex, DialoguePercentage(), 0.0, 0.0, hasIL, "", 0);
  } else {
    ShowReadoutValue(ui.mlValueControlIndex, m.GetMomentaryLoudness(), referenceOffset, kFloor, true, nullptr, 1);
    ShowReadoutValue(ui.mlMaxControlIndex, m.GetMaxMomentaryLoudness(), referenceOffset, kFloor, true, "Max", 1);
  }

  if (updateTime) {
    char text[24];
    std::snprintf(text, sizeof text, " %02d:%02d:%02d.%01d", hours, minutes, seconds, tenths);
    SetText(editor, ui.timeValueControlIndex, text);
  }

  switch (loudnessRangeMode) {
    case 0:
      ShowReadoutValue(ui.rangeValueControlIndex, m.GetLoudnessRange(), 0.0, kFloor, hasLRA, nullptr, 1);
      ShowReadoutValue(ui.lraLowControlIndex, m.GetLoudnessRangeLow(), referenceOffset, kFloor, hasLRA, nullptr, 1);
      ShowReadoutValue(ui.lraHighControlIndex, m.GetLoudnessRangeHigh(), referenceOffset, kFloor, hasLRA, nullptr, 1);
      if (dialogue)
        ShowReadoutValue(ui.rangeSecondaryControlIndex, m.GetProgramLoudnessRange(), 0.0, kFloor,
                         m.ProgramRangeHasValues(), "LRA", 1);
      else
        ShowReadoutValue(ui.rangeSecondaryControlIndex, m.GetPeakToShortTermRatio(), 0.0, kFloor, slReady, "PSR", 1);
      break;
    case 1:
      ShowReadoutValue(ui.rangeValueControlIndex, m.GetPeakToLoudnessRatio(), 0.0, kFloor, true, nullptr, 1);
      ShowReadoutValue(ui.rangeSecondaryControlIndex, m.GetPeakToShortTermRatio(), 0.0, kFloor, slReady, "PSR", 1);
      break;
    case 2:
      ShowReadoutValue(ui.rangeValueControlIndex, m.GetPeakToShortTermRatio(), 0.0, kFloor, slReady, nullptr, 1);
      ShowReadoutValue(ui.rangeSecondaryControlIndex, m.GetMinPeakToShortTermRatio(), 0.0, kFloor, slReady, "Min", 1);
      break;
    default: break;
  }

  const bool truePeak = peakMode == 1;
  ShowReadoutValue(ui.peakValueControlIndex, truePeak ? m.GetMaxTruePeak() : m.GetMaxSamplePeak(), 0.0, kFloor, true,
                   nullptr, 1);
  ShowCount(editor, ui.peakAlertCountControlIndex, alerts[truePeak ? kTPMax : kPeakMax].count);

  auto on = [this](int family) { return alerts[family].mode != AlertTracker::kOff; };
  if (dialogue)
    ShowAlertPair(ui.ilAlertLedControlIndex, alerts[kILDialMin], alerts[kILDialMax],
                  (on(kILDialMin) || on(kILDialMax)) && hasIL);
  else
    ShowAlertPair(ui.ilAlertLedControlIndex, alerts[kILMin], alerts[kILMax], (on(kILMin) || on(kILMax)) && hasIL);
  ShowAlertPair(ui.slAlertLedControlIndex, alerts[kSLMin], alerts[kSLMax], (on(kSLMin) || on(kSLMax)) && slReady);
  if (dialogue)
    ShowAlertSingle(ui.mlAlertLedControlIndex, alerts[kDialogMin], on(kDialogMin) && hasIL);
  else
    ShowAlertPair(ui.mlAlertLedControlIndex, alerts[kMLMin], alerts[kMLMax], (on(kMLMin) || on(kMLMax)) && mlReady);
  switch (loudnessRangeMode) {
    case 0: {
      const int family = dialogue ? kLRADialMin : kLRAMin;
      ShowAlertSingle(ui.rangeAlertLedControlIndex, alerts[family], on(family) && hasLRA);
      break;
    }
    case 1: ShowAlertSingle(ui.rangeAlertLedControlIndex, alerts[kPLRMin], on(kPLRMin) && hasIL); break;
    case 2: ShowAlertSingle(ui.rangeAlertLedControlIndex, alerts[kPSRMin], on(kPSRMin) && slReady); break;
    default: break;
  }
  const int peakFamily = truePeak ? kTPMax : kPeakMax;
  ShowAlertSingle(ui.peakAlertLedControlIndex, alerts[peakFamily], on(peakFamily));

  if (IControl* graph = editor->GetControl(ui.graphControlIndex)) graph->RefreshValue(false);
}

void Halvora::RefreshMeters() {
  auto* sl = ControlAt<IMeterControl>(editor, ui.slMeterControlIndex);
  if (!sl) return;
  const LoudnessMeter& m = *loudnessMeter;
  auto bar = [](IMeterControl* meter, double level, double peak, double over) {
    if (!meter) return;
    meter->level = level;
    meter->peak = peak;
    meter->held = -144.0;
    meter->showHeld = 0;
    meter->over = over;
    meter->RefreshValue(true);
  };
  bar(sl, m.GetShortTermLoudness(), m.GetMaxShortTermLoudness(), alerts[kSLMax].active ? 1.0 : 0.0);
  bar(ControlAt<IMeterControl>(editor, ui.mlMeterControlIndex), m.GetMomentaryLoudness(), m.GetMaxMomentaryLoudness(),
      alerts[kMLMax].active ? 1.0 : 0.0);

  if (auto* range = ControlAt<IDynaMeterControl>(editor, ui.rangeMeterControlIndex);
      range && loudnessRangeMode >= 0 && loudnessRangeMode <= 2) {
    switch (loudnessRangeMode) {
      case 0:
        range->valueA = m.GetLoudnessRangeLow();
        range->valueB = m.GetLoudnessRangeHigh();
        range->nominalWidth = 0.0;
        break;
      case 1:
        range->valueA = m.GetPeakToLoudnessRatio();
        range->valueB = 0.0;
        range->nominalWidth = alerts[kPLRMin].threshold;
        break;
      default:
        range->valueA = m.GetPeakToShortTermRatio();
        range->valueB = 0.0;
        range->nominalWidth = alerts[kPSRMin].threshold;
        break;
    }
    range->mode = loudnessRangeMode;
    range->reference = m.GetMaxShortTermLoudness();
    range->visible = m.ShortTermWindow().HasValue() ? 1 : 0;
    range->RefreshValue(true);
  }

  const AlertTracker& peakAlert = alerts[peakMode == 1 ? kTPMax : kPeakMax];
  for (int k = 0; k < kMeterChannels; ++k) {
    auto* meter = ControlAt<IMeterControl>(editor, ui.channelMeterControlIndex[k]);
    if (!meter) continue;
    meter->over = peakAlert.mode != AlertTracker::kOff && m.GetChannelMaxPeak(k) > peakAlert.threshold ? 1.0 : 0.0;
    meter->level = m.GetChannelLevel(k);
    meter->peak = m.GetChannelPeakHold(k);
    meter->held = m.GetChannelMaxLevel(k);
    meter->showHeld = 1;
    meter->RefreshValue(true);
  }
}
