// The editor's command codes (indices above the last parameter), run inside the
// parameter-change operation: measurement reset, exports, loudness match, alert resets, colour
// schemes, markers, memory, graph gestures and the preset menu's notifications. Files are
// written after the operation has let go of the instance lock (RunDeferredFileJob).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "dsp/loudness/display/IGraphControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IFileSelectorControl_New.h"
#include "framework/graphics/vector/IFileSelectorControl_SVG.h"
#include "products/Halvora/Halvora.h"

using namespace halvora;

namespace {

// "<prefix>-YYYYmmdd-HHMMSS" in local time.
HeapString StampedName(const char* prefix) {
  // The name carries no extension, and two calls within the same second give the same name.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  char name[256];
  std::snprintf(name, sizeof name, "%s-%s", prefix, stamp);
  return HeapString(name);
}

// The path the selector's dialog chose (empty after a cancel), kept in the path slot and handed
// back to the selector.
template <class Selector> HeapString TakeChosenPath(Selector* selector, HeapString* slot) {
  // Without a selector the path stays empty as well, and in either case the slot loses the path it
  // held before.
  HeapString path;
  if (selector) selector->GetSelectedFile(&path);
  slot->Set(path.Get());
  if (selector) selector->SetSelectedFile(path.Get());
  return path;
}

}  // namespace

// Sends a run of colour slots to their parameters. The three schemes have separate parameter
// ranges, so slot 8 goes to kFirstPKColour + 2 and slot 12 to kFirstReadoutColour.
void Halvora::PushColourGroup(int firstSlot, int count) {
  for (int slot = firstSlot; slot < firstSlot + count; ++slot) {
    const int index = slot < 6 ? kFirstLMColour + slot : slot < 12 ? kFirstPKColour + slot - 6
                                                                    : kFirstReadoutColour + slot - 12;
    const IArgbColour& c = colour[slot];
    // Red, green and blue are packed into one number and alpha is dropped: 255, 56, 45 becomes
    // 16726061.
    SetThroughControls(index, c.R * 65536 + c.G * 256 + c.B);
    // The value is read back from the parameter, so colourValue holds what the parameter accepted
    // and not what was sent.
    colourValue[slot] = static_cast<int>(ParameterAt(index)->value);
  }
}

// RVC11..13, then each colour kind of the six rows: the backgrounds, the labels, the inner
// backgrounds, the values.
void Halvora::PushReadoutColours() {
  // Slots 12 to 14 are the single colours; the rows start at 15 with four slots each, so row 2,
  // column 3 is slot 26.
  PushColourGroup(12, 3);
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 6; ++row) PushColourGroup(15 + row * 4 + column, 1);
}

// Sets the pre-gain so that the chosen loudness would land on the target. With a target of -23, a
// reading of -20 and 2 dB of pre-gain, the material itself is at -22, so the new pre-gain is -1.
void Halvora::LoudnessMatch(int code) {
  // Without a held mouse button the command changes nothing; the alert resets in HandleCommand
  // have the same condition.
  if (!MouseHeld()) return;
  const LoudnessMeter& m = *loudnessMeter;
  double measured = 0.0;
  if (code == kMatchIL) {
    // Before there is an integrated value there is nothing to match, and the pre-gain stays as it
    // is.
    if (!m.HasIntegratedLoudness()) return;
    measured = m.GetIntegratedLoudness();
  } else if (code == kMatchSLMax) {
    measured = m.GetMaxShortTermLoudness();
  } else {
    // The momentary maximum is not used for matching while the dialogue gate is on.
    if (gatingMode == LoudnessMeter::kDialogue) return;
    measured = m.GetMaxMomentaryLoudness();
  }
  // The target is absolute, like the read-out before the pre-gain that produced it.
  SetThroughControls(kPreGain, ilTargetLevel - (measured - preGainDb));
  // Applies the value the parameter ended up with, so that audio and control agree if the
  // parameter altered the request.
  SetPreGain(ParameterAt(kPreGain)->value);
  // The running measurement was taken with the old pre-gain and would mix two levels, so it starts
  // anew.
  ResetMeasurement();
}

// Moves or resizes the loudness scale by whole units. HandleGraphCommand passes just the two
// drags, widen and narrow, which is why the default branch can stand for narrowing.
void Halvora::ShiftLoudnessScale(int command) {
  // top and bottom are references into meterLevel, so the rounding below alters the stored levels
  // even when the command is then refused at a limit.
  double& top = meterLevel[kMaxValLM - kLMOverLevel];
  double& bottom = meterLevel[kMinValLM - kLMOverLevel];
  top = std::floor(top + 0.5);
  bottom = std::floor(bottom + 0.5);
  double newTop = top, newBottom = bottom;
  switch (command) {
    case IGraphControl::kEventDragDown:
      // A drag shifts both ends by one and keeps the span. It is refused as soon as the leading
      // end has reached its limit, 24 at the top or -96 at the bottom.
      if (top >= 24.0) return;
      newTop += 1.0, newBottom += 1.0;
      break;
    case IGraphControl::kEventDragUp:
      if (bottom <= -96.0) return;
      newTop -= 1.0, newBottom -= 1.0;
      break;
    case IGraphControl::kEventWidenRange:
      // Widening moves both ends, so one end at its limit is enough to refuse it.
      if (top >= 24.0 || bottom <= -96.0) return;
      newTop += 1.0, newBottom -= 1.0;
      break;
    default:
      // Narrowing takes two units off the span, from 40 to 38 for example, and is refused once the
      // span is 12 or less.
      if (top - bottom <= 12.0) return;
      newTop -= 1.0, newBottom += 1.0;
      break;
  }
  // Each end is sent and read back in turn, so meterLevel follows the values the parameters hold.
  SetThroughControls(kMaxValLM, newTop);
  top = std::floor(ParameterAt(kMaxValLM)->value + 0.5);
  SetThroughControls(kMinValLM, newBottom);
  bottom = std::floor(ParameterAt(kMinValLM)->value + 0.5);
}

void Halvora::HandleGraphCommand() {
  // The gesture is not in the command code: the graph control leaves it in eventCode. With no
  // editor, or another kind of control at that index, the command counts as idle, so graph is not
  // null in the cases after kEventIdle.
  auto* graph = editor ? dynamic_cast<IGraphControl*>(editor->GetControl(ui.graphControlIndex)) : nullptr;
  const int command = graph ? graph->eventCode : IGraphControl::kEventIdle;
  switch (command) {
    case IGraphControl::kEventIdle: return;
    case IGraphControl::kEventLeaveFollow:
      // Switches the scroll parameter off and mirrors it in graphSwitch[0]. FollowSettings
      // compares that entry with the graph's own follow flag and freezes the view when they
      // differ.
      SetThroughControls(kGraphScroll, 0.0);
      graphSwitch[0] = static_cast<int>(ParameterAt(kGraphScroll)->value);
      break;
    case IGraphControl::kEventWheelForward:
    case IGraphControl::kEventWheelBackward:
      SetThroughControls(kGraphTimescale, graphTimescale + (command == IGraphControl::kEventWheelForward ? 1 : -1));
      // The parameter decides which time scale results, so a step past either end of its range
      // needs no check here.
      graphTimescale = static_cast<int>(ParameterAt(kGraphTimescale)->value);
      graph->SelectTimeScale(graphTimescale);
      break;
    case IGraphControl::kEventDragDown:
    case IGraphControl::kEventDragUp:
    case IGraphControl::kEventWidenRange:
    case IGraphControl::kEventNarrowRange: ShiftLoudnessScale(command); break;
    default: break;
  }
}

// Carries out one command code. Work on settings and measurement happens at once, while exports,
// the copy into memory and failure messages are left in deferredFileJob for RunDeferredFileJob.
void Halvora::HandleCommand(int code) {
  switch (code) {
    case kResetMeasurement: ResetMeasurement(); break;
    case kNameCsvExport:
      // Gives the selector a fresh proposed name; nothing is written until kExportCsv arrives with
      // the chosen path.
      if (ui.csvExportSelector) ui.csvExportSelector->SetSelectedFileString(StampedName("Halvora-LMData"));
      break;
    case kNameLogExport:
      if (ui.logExportSelector) ui.logExportSelector->SetSelectedFileString(StampedName("Halvora-Log"));
      break;
    case kExportCsv:
    case kExportLog: {
      const bool csv = code == kExportCsv;
      HeapString path = csv ? TakeChosenPath(ui.csvExportSelector, &filePaths[0])
                            : TakeChosenPath(ui.logExportSelector, &filePaths[1]);
      // An empty path means a cancelled dialog and leaves no job behind.
      if (path.GetLength() > 0) DeferFileJob(csv ? DeferredFileJob::kWriteCsv : DeferredFileJob::kWriteLog, path.Get());
      break;
    }
    case kChooseExportFolder: TakeExportFolder(); break;
    case kMatchIL:
    case kMatchSLMax:
    case kMatchMLMax: LoudnessMatch(code); break;
    case kResetILAlerts:
    case kResetSLAlerts:
    case kResetMLAlerts:
    case kResetRangeAlerts:
    case kResetPeakAlerts:
    case kResetChannelPeaks: {
      if (!MouseHeld()) break;
      // Each row ends with -1. The places after it are zero-filled and would otherwise be taken
      // for alert number 0.
      static constexpr int kGroups[5][5] = {{kILMin, kILMax, kILDialMin, kILDialMax, -1},
                                            {kSLMin, kSLMax, -1},
                                            {kMLMin, kMLMax, kDialogMin, -1},
                                            {kLRAMin, kLRADialMin, kPLRMin, kPSRMin, -1},
                                            {kPeakMax, kTPMax, -1}};
      // Relies on the reset codes following one another from kResetILAlerts. The peak reset gives
      // group 4, and the channel reset after it is held to 4, so both do the same.
      const int group = std::min(code - kResetILAlerts, 4);
      for (int f : kGroups[group]) {
        if (f < 0) break;
        alerts[f].Clear();
      }
      // The channel maxima are kept in the meter and not among the alerts, so they are cleared
      // separately.
      if (group == 4)
        for (int k = 0; k < kMeterChannels; ++k) loudnessMeter->ResetChannelMaxPeak(k);
      break;
    }
    case kLoadReadoutColours:
    case kSaveReadoutColours:
    case kLoadLoudnessMeterColours:
    case kSaveLoudnessMeterColours:
    case kLoadPeakMeterColours:
    case kSavePeakMeterColours: RunColourFileCommand(code); break;
    case kDefaultReadoutColours:
      // The colours have to be set first, since the push reads them from the colour array.
      SetDefaultReadoutColours();
      PushReadoutColours();
      break;
    case kDefaultLoudnessMeterColours:
      SetDefaultLoudnessMeterColours();
      PushColourGroup(0, 6);
      break;
    case kDefaultPeakMeterColours:
      SetDefaultPeakMeterColours();
      PushColourGroup(6, 6);
      break;
    case kSetMarker:
    case kClearMarker: {
      LoudnessHistory& shown = LiveHistory();
      // The scope is held while entries are counted and changed, so that count and entries belong
      // together.
      LoudnessHistory::ReadScope reading(shown);
      const int count = shown.Count();
      if (code == kSetMarker) {
        // The marker goes on the newest entry; with an empty history there is nothing to mark.
        if (count > 0) shown.At(count - 1)->marker = 1;
      } else {
        for (int i = 0; i < count; ++i) shown.At(i)->marker = 0;
      }
      break;
    }
    case kStoreMemory: {
      // A day's entries take a fifth of a second to copy: the entries there are now, after the lock.
      const LoudnessHistory& live = LiveHistory();
      // The new read begins before that of a replaced job ends. When both jobs refer to the same
      // history, it is therefore under a read the whole time.
      live.BeginRead();
      // A store job that has not run yet still holds a read. It is about to be overwritten, so its
      // read has to be ended here.
      if (deferredFileJob.kind == DeferredFileJob::kStoreHistory) deferredFileJob.source->EndRead();
      deferredFileJob.kind = DeferredFileJob::kStoreHistory;
      deferredFileJob.source = &live;
      // Fixes the length now: entries that arrive between this command and the copy are left out.
      deferredFileJob.count = live.Count();
      break;
    }
    case kClearMemory: storedHistory.Clear(); break;
    case kGraphCommand: HandleGraphCommand(); break;
    case kPresetSaved: RebuildPresetList(false); break;
    case kSaveDefaultPreset: SaveDefaultPreset(FormatDataFolder().Get()); break;
    default: break;
  }
}

// Finds the selector, path slot, routine and colour range for the code, then runs load and save
// along one path. Of the two member pointers just the one that matches load is set, so load must
// be tested before either is called.
void Halvora::RunColourFileCommand(int code) {
  struct Kind {
    IFileSelectorControl_SVG* selector;
    int pathSlot;
    bool load;
    bool (Halvora::*loadColours)(const char*);
    bool (Halvora::*saveColours)(const char*) const;
    int firstSlot, count;
  };
  const Kind kind = [&]() -> Kind {
    switch (code) {
      // Loading and saving a scheme share a path slot, and the loudness and peak meters share slot
      // 4 between them, so the last path chosen for either replaces the other.
      case kLoadReadoutColours:
        return {ui.readoutColoursLoadSelector, 3, true, &Halvora::LoadReadoutColours, nullptr, 12, 27};
      case kSaveReadoutColours:
        return {ui.readoutColoursSaveSelector, 3, false, nullptr, &Halvora::SaveReadoutColours, 12, 27};
      case kLoadLoudnessMeterColours:
        return {ui.loudnessColoursLoadSelector, 4, true, &Halvora::LoadLoudnessMeterColours, nullptr, 0, 6};
      case kSaveLoudnessMeterColours:
        return {ui.loudnessColoursSaveSelector, 4, false, nullptr, &Halvora::SaveLoudnessMeterColours, 0, 6};
      case kLoadPeakMeterColours:
        return {ui.peakColoursLoadSelector, 4, true, &Halvora::LoadPeakMeterColours, nullptr, 6, 6};
      default: return {ui.peakColoursSaveSelector, 4, false, nullptr, &Halvora::SavePeakMeterColours, 6, 6};
    }
  }();
  const HeapString path = TakeChosenPath(kind.selector, &filePaths[kind.pathSlot]);
  // A cancelled dialog ends here without a message and without touching a colour.
  if (path.GetLength() == 0) return;
  if (!kind.load) {
    // A colour file is a few lines: written here, its failure told once the lock is free.
    if (!(this->*kind.saveColours)(path.Get())) DeferFileJob(DeferredFileJob::kReportWriteFailure, path.Get());
    return;
  }
  // A file that did not load changed no colour: nothing to push, but the user hears of it.
  if (!(this->*kind.loadColours)(path.Get())) {
    DeferFileJob(DeferredFileJob::kReportReadFailure, path.Get());
    return;
  }
  // The readout scheme has its own push order by colour kind; the meter schemes go out slot by
  // slot.
  if (kind.firstSlot == 12) PushReadoutColours();
  else PushColourGroup(kind.firstSlot, kind.count);
}

// There is room for one job, so a later call replaces the kind and path of an earlier one. source
// and count belong to the history copy and are left alone.
void Halvora::DeferFileJob(int kind, const char* path) {
  deferredFileJob.kind = kind;
  deferredFileJob.path.Set(path);
}

// Does the slow or blocking part of a command: the history copy, the export files and the message
// box. It works from the job passed in and not from the deferredFileJob member.
void Halvora::RunDeferredFileJob(const DeferredFileJob& job) {
  if (job.kind == DeferredFileJob::kNone) return;
  if (job.kind == DeferredFileJob::kStoreHistory) {
    // Two copies into storedHistory at the same time would mix their entries, so each waits for
    // the other.
    std::lock_guard<std::mutex> storing(storeLock);
    storedHistory.CopyFrom(*job.source, job.count);
    // Ends the read that HandleCommand began for kStoreMemory; this has to come after the copy,
    // which still reads from the source.
    job.source->EndRead();
    return;
  }
  const char* path = job.path.Get();
  bool ok = true;
  const char* what = "";
  switch (job.kind) {
    case DeferredFileJob::kWriteCsv:
      ok = ExportMeasurementCsv(path);
      what = "The measurement could not be written to";
      break;
    case DeferredFileJob::kWriteLog:
      ok = ExportSummaryLog(path);
      what = "The summary could not be written to";
      break;
    // The report kinds have no file work left. They set ok to false to reach the message below,
    // and the default branch stands for the colour file that could not be written.
    case DeferredFileJob::kReportReadFailure:
      ok = false;
      what = "No colours could be read from";
      break;
    default:
      ok = false;
      what = "The colours could not be written to";
      break;
  }
  // Success is silent, and without an open editor a failure is silent too.
  if (ok || !editor) return;
  char text[1200];
  // The text is cut to the buffer when the path is very long.
  std::snprintf(text, sizeof text, "%s\n%s", what, path);
  editor->ShowMessageBox(text, "Halvora", 0);
}
