// The parameter-change operation: each parameter into its setting and what depends on it, the
// links (attack and release, minimum and maximum) and the preset commands. Runs under the
// instance lock; the values it sets itself come back through here and stop at the re-entry
// guard, so it reads them back.
#include <algorithm>

#include "framework/core/IScopedLock.h"
#include "products/Ambrell/Ambrell.h"

using namespace ambrell;

void Ambrell::ApplyParameterChange(int code) {
  // The file is written without the instance lock, so the audio runs meanwhile (the save takes
  // the lock only to copy the values).
  if (code == kCommandSaveDefaultPreset) {
    SaveDefaultPreset(FormatFolder());
    return;
  }
  IScopedLock lock(&instanceLock);
  if (applying) return;
  applying = true;
  if (code >= 0 && code < kNumParams)
    ApplyParameter(code, ParameterAt(code)->LoadValue());
  else if (code == kCommandRebuildPresetList)
    RebuildPresetList(false);
  applying = false;
  // The hosts that must hear of a new latency from the change itself.
  ReportLatencyForHost(latencySamples, kLatencyAtOnceHosts);
}

double Ambrell::SetByRule(int index, double plain, int cause) {
  SetParameterByRule(index, plain, IsEditorGesture(cause));
  return ParameterAt(index)->LoadValue();
}

void Ambrell::ApplyParameter(int index, double v) {
  AmbrellSettings& s = settings;
  const int whole = int(v);
  auto timing = [&] { engine.SetAttackRelease(s.attackMs, s.releaseMs, s.preFilter, storedRate); };
  auto filters = [&] { engine.DesignPreFilters(s.preFilter, s.lowCutHz, s.highCutHz, storedRate); };
  // A state or preset goes in as it was saved: the links and the range's order, which a saved
  // state already met, would otherwise move values the load has yet to apply.
  const bool linking = !IsApplyingWholeState();
  switch (index) {
    case kOutGain:
      s.outGainDb = v;
      break;
    case kPower:
      s.power = whole;
      controlStatesDue.store(true, std::memory_order_release);
      break;
    case kLinkAR:
      s.linkAR = whole;
      break;
    case kAttack_ms:
      s.attackMs = v;
      if (s.linkAR && linking) s.releaseMs = SetByRule(kRelease_ms, v, index);
      timing();
      break;
    case kRelease_ms:
      s.releaseMs = v;
      if (s.linkAR && linking) s.attackMs = SetByRule(kAttack_ms, v, index);
      timing();
      break;
    case kAutoRel:
      s.autoRelease = whole;
      timing();
      break;
    case kTargetLevel_db:
      s.targetDb = v;
      break;
    case kOutputGain_db:
      s.outputGainDb = v;
      break;
    case kVuMeterMode:
      s.vuMeterMode = whole;
      controlStatesDue.store(true, std::memory_order_release);
      break;
    case kNoiseLevel_db:
      s.noiseDb = v;
      break;
    case kLinkMinMax:
      s.linkMinMax = whole;
      break;
    case kMinGain_db:
      // The minimum never above the maximum; linked, the range stays symmetric.
      s.minGainDb = linking ? SetByRule(kMinGain_db, std::min(v, s.maxGainDb), index) : v;
      if (s.linkMinMax && linking) s.maxGainDb = SetByRule(kMaxGain_db, -s.minGainDb, index);
      break;
    case kMaxGain_db:
      s.maxGainDb = linking ? SetByRule(kMaxGain_db, std::max(v, s.minGainDb), index) : v;
      if (s.linkMinMax && linking) s.minGainDb = SetByRule(kMinGain_db, -s.maxGainDb, index);
      break;
    case kIdleGain_db:
      s.idleGainDb = v;
      break;
    case kPreDelay:
      if (whole == s.preDelay) break;
      s.preDelay = whole;
      engine.Setup(s.preFilter, s.lowCutHz, s.highCutHz, s.preDelay, s.attackMs, s.releaseMs, storedRate);
      latencySamples = engine.ActivePreDelay();
      requestedLatency = latencySamples;
      break;
    case kPreFilter:
      s.preFilter = whole;
      controlStatesDue.store(true, std::memory_order_release);
      filters();
      timing();
      break;
    case kLC_hz:
      s.lowCutHz = v;
      filters();
      break;
    case kHC_hz:
      s.highCutHz = v;
      filters();
      break;
    case kFilterFocus:
      s.filterFocus = whole;
      break;
    case kGainAutomationMode:
      // This host's mode changes are not taken (its automation tick still looks at the value).
      if (HostId() == kModeFixedHostId) break;
      s.outGainDb = 0;
      s.automationMode = whole;
      break;
    case kSideChainMode:
      s.sideChainMode = whole;
      break;
    default:
      break;
  }
}
