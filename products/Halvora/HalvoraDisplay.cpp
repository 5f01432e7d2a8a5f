// How the editor follows the settings: parameter changes (on any thread, under the instance
// lock) note what the editor must redo, and the GUI thread's refresh tick does it: control
// groups, the display refresh of scales, meters, units and readout looks, the graph's settings
// and the restart of the readouts after a measurement reset; then the readouts themselves, from
// the meter hand-over.
#include "dsp/loudness/display/IGraphControl.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/meters/IDynaMeterControl.h"
#include "framework/graphics/meters/IMeterControl.h"
#include "framework/graphics/meters/IMeterScaleControl.h"
#include "framework/graphics/vector/ITextControl_SVG1.h"
#include "products/Halvora/Halvora.h"
#include "products/Halvora/HalvoraEditorLayout.h"

using namespace halvora;

namespace {

// Gives null when there is no editor or when the control at the index is of another type, so
// callers test the result and skip that control.
template <class Control>
Control* ControlAt(IGraphics* editor, int index) {
  return editor ? dynamic_cast<Control*>(editor->GetControl(index)) : nullptr;
}

void Redraw(IGraphics* editor, int index) {
  if (IControl* control = editor ? editor->GetControl(index) : nullptr) control->RefreshValue(false);
}

bool Within(int index, int first, int last) noexcept { return index >= first && index <= last; }

}  // namespace

// Turns a changed parameter or command into update bits for the GUI thread. The tests are
// independent, so one index can set several bits, and the ranges rely on the order of the
// parameter indices: a new one placed inside a range gets that range's refresh.
void Halvora::NoteEditorChange(int index) noexcept {
  unsigned updates = 0;
  if (index == kToggleTooltips) updates |= kUpdateTooltips;
  if (Within(index, kDisplayMode, kSetupPage)) updates |= kUpdateGroups;
  if (Within(index, kGraphTimescale, kGraphPSR)) updates |= kUpdateGraph;
  // Each alert takes three parameters, hence the factor 3 and the + 2 that reaches the last of the
  // PSR ones. They count as display changes because the graph is given both thresholds in
  // DisplayRefresh; + 26 is the last of the 27 readout colours.
  const bool display =
      index == kChannelRouting || Within(index, kUnitMode, kGateMode) || Within(index, kLRangeMode, kTimerMode) ||
      Within(index, kFirstAlert + 3 * kPLRMin, kFirstAlert + 3 * kPSRMin + 2) ||
      Within(index, kMaxValLM, kFirstReadoutColour + 26) ||
      Within(index, kLoadReadoutColours, kDefaultPeakMeterColours) || index == kGraphCommand;
  if (display) updates |= kUpdateDisplay;
  // The bits gather until FollowSettings takes them, so several changes between two ticks cost one
  // refresh.
  if (updates) editorUpdates.fetch_or(updates);
  CaptureReadouts();
}

// Passes all looks, ranges and labels to the controls anew, whichever setting changed.
// FollowSettings calls it with the instance lock held, so the levels and colours used here belong
// together.
void Halvora::DisplayRefresh() {
  if (!editor) return;
  UpdateReadoutLabels();
  RecolourReadoutLooks();
  const UnitNames units = MakeUnitNames(lmUnitMode, referenceOffset, peakMode);
  // The seven loudness levels are followed by seven peak levels in the same order. In both, entry
  // 1 is the top of the scale and entry 6 the bottom.
  const double* lm = &meterLevel[0];  // over, max, splits 1..4, min
  const double* pk = &meterLevel[7];
  const IArgbColour* lmc = &colour[0];  // LMC1..LMC6
  const IArgbColour* pkc = &colour[6];  // PKC1..PKC6
  const MeterStyle& ls = kLoudnessStyle;
  const MeterStyle& ps = kPeakStyle;

  if (auto* scale = ControlAt<IMeterScaleControl>(editor, ui.loudnessScaleControlIndex)) {
    scale->SetTextStyles(ls.scaleText[0], ls.scaleTextSize, ls.scaleText[1], ls.scaleText[2], ls.scaleText[3],
                         units.loudness);
    scale->SetRange(lm[1], lm[6], referenceOffset, lmScale);
  }
  const char* titles[2] = {"SL", "ML"};
  const int bars[2] = {ui.slMeterControlIndex, ui.mlMeterControlIndex};
  for (int i = 0; i < 2; ++i)
    if (auto* meter = ControlAt<IMeterControl>(editor, bars[i])) {
      meter->SetLabels(ls.labelColour, ls.titleSize, titles[i], ls.valueSize, "---");
      // Levels go from the top down, each with a colour behind it. The colours start at the second
      // of the scheme, and the first one goes with the bottom level.
      meter->SetRangeAndColours(referenceOffset, lm[1], lmc[1], lm[2], lmc[2], lm[3], lmc[3], lm[4], lmc[4], lm[5],
                                lmc[5], lm[6], lmc[0], ls.closingColour);
    }
  if (auto* range = ControlAt<IDynaMeterControl>(editor, ui.rangeMeterControlIndex)) {
    // A mode outside 0 to 2 is taken as 0, because it selects one of the label entries 2 to 4.
    const int mode = loudnessRangeMode >= 0 && loudnessRangeMode <= 2 ? loudnessRangeMode : 0;
    range->SetLabels(ls.labelColour, ls.titleSize, kReadoutLabels[2 + mode], ls.valueSize, "---");
    range->SetRange(referenceOffset, lm[1], lm[6], ls.closingColour, lmc[5], kGraphLook[4], kGraphLook[5]);
  }
  if (auto* scale = ControlAt<IMeterScaleControl>(editor, ui.peakScaleControlIndex)) {
    scale->SetTextStyles(ps.scaleText[0], ps.scaleTextSize, ps.scaleText[1], ps.scaleText[2], ps.scaleText[3],
                         units.peak);
    // The peak scale has a fixed reference of 0, so referenceOffset shifts the loudness side
    // alone.
    scale->SetRange(pk[1], pk[6], 0.0, peakScale);
  }
  for (int k = 0; k < kMeterChannels; ++k)
    if (auto* meter = ControlAt<IMeterControl>(editor, ui.channelMeterControlIndex[k])) {
      // The name of a channel depends on the routing, which is why a routing change counts as a
      // display change in NoteEditorChange.
      meter->SetLabels(ps.labelColour, ps.titleSize, ChannelRoutingName(channelRouting, k), ps.valueSize, "---");
      meter->SetRangeAndColours(0.0, pk[1], pkc[1], pk[2], pkc[2], pk[3], pkc[3], pk[4], pkc[4], pk[5], pkc[5], pk[6],
                                pkc[0], ps.closingColour);
    }
  if (auto* graph = ControlAt<IGraphControl>(editor, ui.graphControlIndex)) {
    graph->SetTextStyles(ls.scaleText[0], ls.scaleTextSize, ls.scaleText[1], ls.scaleText[2], ls.scaleText[3],
                         units.loudness);
    graph->SetLevelRange(lm[1], lm[6], referenceOffset, ilTargetLevel, alerts[kPLRMin].threshold,
                         alerts[kPSRMin].threshold, lmScale);
    // The order of the 14 entries is what gives them their meaning. Entry 7 is the first peak
    // colour, so the later kGraphLook entries sit one place further on: kGraphLook[7] is entry 8.
    const IArgbColour elements[14] = {kGraphLook[0], kGraphLook[1], kGraphLook[2], kGraphLook[3], kGraphLook[4],
                                      kGraphLook[5], kGraphLook[6], pkc[0],        kGraphLook[7], kGraphLook[8],
                                      kGraphLook[9], kGraphLook[10], graphAlertColour1, graphAlertColour2};
    graph->SetColours(lmc[1], lm[2], lmc[2], lm[3], lmc[3], lm[4], lmc[4], lm[5], lmc[5], elements);
    graph->RefreshValue(false);
  }
  // The panels and the background carry no settings of their own here; they are redrawn so that
  // changed looks become visible.
  for (int index : {ui.readoutPanelControlIndex, ui.gui1PanelIndex, ui.gui2PanelIndex, ui.backgroundControlIndex})
    Redraw(editor, index);
}

// Copies the graph's switches and modes into its control. The scroll switch is not among them:
// FollowSettings handles it, since a change there also has to freeze the view.
void Halvora::ApplyGraphSettings() {
  auto* graph = ControlAt<IGraphControl>(editor, ui.graphControlIndex);
  if (!graph) return;
  // graphSwitch starts with the scroll switch, so an entry is found by its distance from
  // kGraphScroll.
  auto shown = [this](int param) { return graphSwitch[param - kGraphScroll]; };
  graph->SelectTimeScale(graphTimescale);
  graph->showIL = shown(kGraphIL);
  graph->showSL = shown(kGraphSL);
  graph->showML = shown(kGraphML);
  graph->showLRA = shown(kGraphLRA);
  graph->showPLR = shown(kGraphPLR);
  graph->showPSR = shown(kGraphPSR);
  graph->loudnessAlerts = shown(kGraphAlertLM);
  graph->peakAlerts = shown(kGraphAlertPeak);
  graph->showTarget = shown(kGraphLoudnessTarget);
  graph->rangeAlerts = shown(kGraphAlertRange);
  graph->showPresence = shown(kGraphDialogPresence);
  graph->showStored = shown(kGraphStore);
  graph->SetDistributionMode(distributionDisplayMode);
  graph->RefreshValue(false);
}

void Halvora::ApplyEditorUpdates() {
  if (!editor) return;
  // What follows the settings takes the instance lock, when it is free, so that they hold still
  // meanwhile; the readouts come from the newest set the audio thread handed over, without it.
  const unsigned updates = editorUpdates.load() != 0 ? FollowSettings() : 0;
  // Fetch comes first in the condition and so runs on each tick. A display change or a restart
  // draws the current set once more even without new values, since DisplayRefresh has just reset
  // labels to "---".
  if (readoutHandover.Fetch() || (updates & (kUpdateDisplay | kUpdateRestart))) {
    RefreshReadouts(readoutHandover.Current());
    RefreshMeters(readoutHandover.Current());
  }
}

unsigned Halvora::FollowSettings() {
  // The GUI thread does not wait for the lock. When it is taken, the bits stay set and the next
  // tick tries again.
  if (!instanceLock.TryEnter()) return 0;
  // Taking and clearing the bits is one atomic step, so a change noted after it stays for the next
  // tick and is not lost.
  const unsigned updates = editorUpdates.exchange(0);
  if (updates & kUpdateTooltips) {
    // Tooltips need the hover events; switching them off leaves the hover handling as it is.
    editor->tooltips = tooltipsEnabled != 0;
    if (tooltipsEnabled != 0) editor->hoverHandling = true;
  }
  // The order matters where both display and graph bits are set: the looks and ranges go in before
  // the graph's switches are applied and it is refreshed again.
  if (updates & kUpdateGroups) UpdateControlGroups();
  if (updates & kUpdateDisplay) DisplayRefresh();
  if (updates & kUpdateGraph) ApplyGraphSettings();
  if (auto* graph = ControlAt<IGraphControl>(editor, ui.graphControlIndex)) {
    // The live history may have been handed to an export; scrolling follows "Graph Scroll".
    graph->history = &LiveHistory();
    // Reduced to 0 or 1 so that the comparison with graph->follow below does not see a change
    // between two nonzero values.
    const int follow = graphSwitch[0] != 0 ? 1 : 0;
    if (updates & kUpdateRestart) {
      // The frozen view and the hover belong to the measurement that has ended, so the graph goes
      // back to an empty view.
      graph->frozenCount = graph->viewEnd = 0;
      graph->hover = false;
      graph->RefreshValue(true);
    }
    // Acts on a change alone: freezing again on later updates would move a view that is already
    // standing still.
    if (graph->follow != follow) {
      graph->follow = follow;
      if (!follow) graph->FreezeView();
      graph->RefreshValue(false);
    }
  }
  if (updates & kUpdateRestart) {
    if (auto* time = ControlAt<ITextControl_SVG1>(editor, ui.timeValueControlIndex)) time->SetTextIfChanged(" 00:00:00.0");
    Redraw(editor, ui.readoutPanelControlIndex);
  }
  // The lock is released by hand because it was taken with TryEnter. A return added between the
  // two would leave it held.
  instanceLock.Leave();
  return updates;
}

// Builds or rescales the editor and then brings it in line with the settings. Unlike
// FollowSettings it waits for the lock, since this work cannot be put off to a later tick.
void Halvora::RebuildGui(int mode) {
  if (!editor) return;
  IScopedLock lock(&instanceLock);
  // Has to come first: the steps after it use the control indices and groups that a full build
  // fills in.
  BuildEditorLayout(*editor, mode);
  UpdateReadoutLabels();
  UpdateControlGroups();
  PushParametersToGui();
}
