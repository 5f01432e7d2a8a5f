// The parameter-change operation: each parameter into its setting and what depends on it (the
// limiter's ceiling and the latency, the mode's meters and labels), "Match" and "Reset Meter"
// on the user's press, and the preset commands. Runs under the instance lock; the match gain the
// match sets comes back through here and stops at the re-entry guard.
#include "framework/core/IScopedLock.h"
#include "products/Gantrel/Gantrel.h"

using namespace gantrel;

void Gantrel::ApplyParameterChange(int index) {
  // The file is written without the instance lock, so the audio runs meanwhile (the save takes
  // the lock only to copy the values).
  if (index == kCommandSaveDefaultPreset) {
    SaveDefaultPreset(FormatDataFolder().Get());
    return;
  }
  IScopedLock lock(&instanceLock);
  if (inChange) return;
  inChange = true;
  if (index >= 0 && index < kNumParams)
    ApplyParameter(index, ParameterAt(index)->LoadValue());
  else if (index == kCommandRebuildPresetList)
    RebuildPresetList(false);
  inChange = false;
  // The hosts that must hear of a new latency from the change itself.
  ReportLatencyForHost(latencySamples, kLatencyAtOnceHosts);
}

void Gantrel::ApplyParameter(int index, double v) {
  GantrelSettings& s = settings;
  const int whole = int(v);
  switch (index) {
    case kTooltips:
      // The editor's tick takes it: the editor's own fields belong to its thread.
      s.tooltips = whole;
      break;
    case kMeasureMode:
      if (whole == s.measureMode) break;
      s.measureMode = whole;
      ResetAllMeters();
      UpdateReadouts();
      modeLabelsDue.store(true, std::memory_order_release);
      break;
    case kSync: s.sync = whole; break;
    case kMono: s.mono = whole; break;
    case kMatchMode: s.matchMode = whole; break;
    case kTargetLevel: s.targetLevel = v; break;
    case kCeiling:
      if (v == s.tpCeiling) break;
      s.tpCeiling = v;
      SetLimiterParameters();
      limiter.Reset();
      UpdateLatency();
      break;
    case kMatchGain: s.matchGainDb = v; break;
    case kLimiter:
      if (whole == s.limiter) break;
      s.limiter = whole;
      // Switched on, it starts from silence: its look-ahead and the rings hold nothing of the
      // audio from before it was switched off.
      if (whole) {
        limiter.Clear();
        bypassRingL.SetLength(bypassRingL.length);
        bypassRingR.SetLength(bypassRingR.length);
      }
      UpdateLatency();
      break;
    case kMatch:
      // Only the user's press matches: its release, automation and presets leave the gain.
      if (whole && IsEditorGesture(index)) Match();
      break;
    case kBypass: s.bypass = whole; break;
    case kResetMeter:
      if (whole && IsEditorGesture(index)) {
        ResetAllMeters();
        UpdateReadouts();
      }
      break;
    default: break;
  }
}

void Gantrel::Match() {
  IScopedLock lock(&instanceLock);
  const Reading reading = ModeReading();
  if (!reading.Valid()) return;
  GantrelSettings& s = settings;
  // "relative" takes the reading back to before the gain there is; "absolute" takes it as it
  // stands, so from a gain other than 0 dB it lands that gain off the target.
  const double before = s.matchMode == kMatchRelative ? reading.value - s.matchGainDb : reading.value;
  SetParameterByRule(kMatchGain, s.targetLevel - before, IsEditorGesture(kMatch));
  s.matchGainDb = ParameterAt(kMatchGain)->LoadValue();
  ResetAllMeters();
  UpdateReadouts();
}
