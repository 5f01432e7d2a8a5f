// The parameter-change operation: every index and click code, the link's registration moves, the
// snapshots, the momentary buttons and the Shift broadcasts to the other pairs.
#include <algorithm>
#include <cmath>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Fennick/Fennick.h"

using namespace fennick;

namespace {

// dB of a linear gain, -144 for none.
double GainDb(double gain) { return gain <= 6.309e-8 ? -144.0 : 20 * std::log10(gain); }
double GainLin(double db) { return std::pow(10.0, db / 20); }

}  // namespace

void Fennick::ApplyParameterChange(int index) {
  IScopedLock lock(&instanceLock);
  // What this operation sets itself comes back here: its own fields are already set.
  if (inParameterChange) return;
  inParameterChange = true;
  if (index >= 0 && index < kNumParams) {
    const bool gesture = IsEditorGesture(index);
    // The editor's keys belong to its own gesture: a host's change takes the rules without them.
    const bool shift = gesture && editor->lastKeys.S;
    const bool control = gesture && editor->lastKeys.C;
    ruleGesture = gesture;
    const int role = Role(), measure = measureMode, match = matchMode;
    ApplyParameter(index, gesture, shift, control);
    if (Role() != role || measureMode != measure || matchMode != match) UpdateModeControls();
  } else {
    // Click codes come only from the editor's own controls, on its thread.
    const bool gesture = editor && editor->GestureHeld();
    ruleGesture = gesture;
    ApplyClickCode(index, gesture, gesture && editor->lastKeys.S);
  }
  ReportLatencyForHost(0, kLatencyAtOnceHosts);
  inParameterChange = false;
}

void Fennick::ApplyParameter(int index, bool gesture, bool shift, bool control) {
  LinkChannelTable& table = TheLinkChannelTable();
  const double value = ParameterAt(index)->LoadValue();
  const int whole = static_cast<int>(value);
  const auto broadcast = [&](int carried) {
    if (shift) table.Broadcast(carried, ParameterAt(carried)->LoadValue(), Channel());
  };
  switch (index) {
    case kMode:
      if (whole != Role()) ChangeRole(whole == kReceiver ? kReceiver : kSender);
      return;
    case kLinkChannel:
      if (whole != Channel()) ChangeChannel(whole, gesture);
      return;
    case kLatency:
      if (whole == latency) return;
      latency = whole;
      delayLeft.SetLength(std::min(kDelayCapacity, latency));
      delayRight.SetLength(std::min(kDelayCapacity, latency));
      ResetLevels();
      holdOffLength = latency;
      holdOff = 0;
      return;
    case kMeasureMode:
      if (whole == measureMode) return;
      measureMode = whole;
      SetUpMeters();
      ResetLevels();
      return;
    case kRmsWindow:
      if (whole == rmsWindowMs) return;
      rmsWindowMs = whole;
      SetUpMeters();
      ResetLevels();
      SetButtonHolds(kButtonResetSenderRms + 1);
      return;
    case kActive:
      active = whole;
      broadcast(index);
      return;
    case kRefLevel:
      refLevelDb = value;
      return;
    case kDriveFX:
      driveDb = value;
      driveLin = GainLin(value);
      broadcast(index);
      return;
    case kABFX:
      abfx = whole;
      broadcast(index);
      return;
    case kMatchMode:
      matchMode = whole;
      broadcast(index);
      return;
    case kInverseMatch:
      inverseMatch = whole;
      return;
    case kGainDiffStore:
      gainDiffDb = value;
      gainLin = GainLin(value);
      return;
    case kPreGainDiffStore:
      preGainDiffDb = value;
      preGainLin = GainLin(value);
      return;
    case kDeltaMonitor:
      deltaMonitor = whole;
      broadcast(index);
      return;
    case kToggleTooltips:
      tooltipsOn.store(whole != 0, std::memory_order_relaxed);
      return;
    case kSnapShot:
      snapshot = whole;
      if (gesture) RecallSnapshot();
      return;
    case kDisableStorage:
      disableStorage = whole;
      broadcast(index);
      return;
    case kPdc:
      if (gesture && whole != measureButton) StartMeasurement(whole == 1);
      return;
    case kLinkChannelSet:
      if (gesture && !shift) Autolink();
      return;
    case kResetPreGainDiff:
      if (!gesture) return;
      buttonValue[kButtonResetPreGainDiff] = value;
      if (whole == 1) PressButton(kButtonResetPreGainDiff);
      ResetPreGain();
      broadcast(index);
      return;
    case kBalancePreGainDiff: {
      if (!gesture) return;
      buttonValue[kButtonBalancePreGainDiff] = value;
      if (whole == 1) PressButton(kButtonBalancePreGainDiff);
      BalancePreGain(control);
      broadcast(index);
      return;
    }
    case kSenderRmsCurrent:
    case kResetSenderRms:
      if (!gesture) return;
      buttonValue[kButtonResetSenderRms] = ParameterAt(kResetSenderRms)->LoadValue();
      if (buttonValue[kButtonResetSenderRms] == 1) {
        PressButton(kButtonResetSenderRms);
        ResetLevels();
      }
      broadcast(kResetSenderRms);
      return;
    case kResetGainDiff:
      if (!gesture) return;
      buttonValue[kButtonResetGainDiff] = value;
      if (whole == 1) PressButton(kButtonResetGainDiff);
      ResetGain();
      broadcast(index);
      return;
    case kBalanceGainDiff:
      if (!gesture || whole != 1) return;
      PressButton(kButtonBalanceGainDiff);
      BalanceGain();
      broadcast(index);
      return;
    case kClr:
    case kSto:
      buttonValue[index == kClr ? kButtonClr : kButtonSto] = value;
      if (gesture) StoreSnapshot(index == kSto);
      return;
    default:
      if (index >= kStoreSetFlag0 && index < kDeltaMonitor) {
        const int k = (index - kStoreSetFlag0) / 3;
        switch ((index - kStoreSetFlag0) % 3) {
          case 0: stored[k] = whole; break;
          case 1: storedPostGain[k] = value; break;
          default: storedDrive[k] = value; break;
        }
      }
      return;  // the lamps and read-outs set nothing
  }
}

void Fennick::ApplyClickCode(int index, bool gesture, bool shift) {
  if (!gesture) return;
  switch (index) {
    case kClickTitle:
      if (shift) dumpRequested.store(true);
      return;
    case kClickHelpArea:
      helpShown = true;
      return;
    case kClickHelpPage:
      helpShown = false;
      return;
    default:
      return;
  }
}

void Fennick::ChangeRole(LinkRole role) {
  LinkChannelTable& table = TheLinkChannelTable();
  // A load has stored the channel beside the role (a channel value that is not the registered
  // one is always a load's, as every other change is applied as it comes): it is applied next,
  // as if set after the role.
  const double restored = ParameterAt(kLinkChannel)->LoadValue();
  const bool channelRestored = restoringState || restored != Channel();
  table.Leave(Role(), Channel());
  registration.role = role;
  const int channel = EnterChannel(table.LowestFreeChannel(role));
  if (role == kSender) table.RaiseHighest(kSender, channel);
  TakeChannel(channel);
  if (channelRestored) ParameterAt(kLinkChannel)->StoreValue(restored);
}

void Fennick::ChangeChannel(int channel, bool gesture) {
  LinkChannelTable& table = TheLinkChannelTable();
  table.Leave(Role(), Channel());
  // The user's choice stands, even on a taken channel; a restored one may be a copy's.
  if (!gesture) channel = EnterChannel(table.ChannelForRestore(Role(), channel));
  if (Role() == kSender) table.RaiseHighest(kSender, channel);
  TakeChannel(channel);
}

void Fennick::Autolink() {
  LinkChannelTable& table = TheLinkChannelTable();
  table.LeaveKeepingRedirect(Role(), Channel());
  const int channel = EnterChannel(table.ChannelAboveHighest(Role()));
  if (Role() == kSender) table.RaiseHighest(kSender, channel);
  TakeChannel(channel);
}

int Fennick::EnterChannel(int channel) {
  SetByRule(kLinkChannel, channel);
  return static_cast<int>(ParameterAt(kLinkChannel)->LoadValue());
}

void Fennick::TakeChannel(int channel) {
  registration.channel = channel;
  TheLinkChannelTable().Join(Role(), channel);
  UpdateChannelMenuFlags();
  ResetLevels();
}

void Fennick::ResetLevels() noexcept {
  preMeter.Reset();
  postMeter.Reset();
  preLevel = preMax = prePeak = postLevel = 0;
  preRel = preMaxRel = 0;
}

void Fennick::ResetPreGain() {
  if (Channel() <= 0) return;
  preGainLin = 1;
  SetStoredGain(kPreGainDiffStore, 0);
  ResetLevels();
}

void Fennick::BalancePreGain(bool current) {
  // Only a measured level balances: with none the pre-gain would become 0 (-144 dB stored).
  const double measured = current ? preLevel : preMax;
  if (Channel() <= 0 || measured <= kLeastMeasuredLevel) return;
  SetStoredGain(kPreGainDiffStore, GainDb(preGainLin * (current ? preRel : preMaxRel)));
  ResetLevels();
}

void Fennick::ResetGain() {
  if (Channel() <= 0 || matchMode != kManualMatch) return;
  SetStoredGain(kGainDiffStore, 0);
}

void Fennick::BalanceGain() {
  // Both sides measured, or the ratio is silence against a level (up to +-100 dB).
  if (Channel() <= 0 || matchMode != kManualMatch || preLevel <= kLeastMeasuredLevel ||
      postLevel <= kLeastMeasuredLevel)
    return;
  SetStoredGain(kGainDiffStore, GainDb(diffRatio * gainLin));
}

void Fennick::SetStoredGain(int index, double db) {
  db = std::clamp(db, -144.0, 144.0);
  double& storedDb = index == kGainDiffStore ? gainDiffDb : preGainDiffDb;
  (index == kGainDiffStore ? gainLin : preGainLin) = GainLin(db);
  if (db == storedDb) return;
  storedDb = db;
  if (inBlock)
    SetFromBlock(index, db);
  else
    SetByRule(index, db);
}

void Fennick::StartMeasurement(bool start) {
  measureButton = start ? 1 : 0;
  SetLinkControlsGreyed(start);
  if (start)
    probe.Start();
  else
    probe.Stop();
  ResetLevels();
}

void Fennick::PressButton(FennickButton button) noexcept { buttonCountdown[button] = buttonHold[button]; }

void Fennick::RecallSnapshot() {
  const int k = snapshot;
  // A slot never stored recalls its zeros, as stored.
  gainDiffDb = storedPostGain[k];
  gainLin = GainLin(gainDiffDb);
  driveDb = storedDrive[k];
  driveLin = GainLin(driveDb);
  SetByRule(kGainDiffStore, gainDiffDb);
  SetByRule(kPreGainDiffStore, preGainDiffDb);
  SetByRule(kDriveFX, driveDb);
}

void Fennick::StoreSnapshot(bool fill) {
  const int k = snapshot;
  stored[k] = fill ? 1 : 0;
  storedPostGain[k] = fill ? gainDiffDb : 0;
  storedDrive[k] = fill ? driveDb : 0;
  SetByRule(StoreSetFlag(k), stored[k]);
  SetByRule(StorePostGain(k), storedPostGain[k]);
  SetByRule(StoreDrive(k), storedDrive[k]);
  PressButton(fill ? kButtonSto : kButtonClr);
}

// The user's gesture makes it an edit for the host; a move the table chose on a restore is stored
// and the host told that values changed.
void Fennick::SetByRule(int index, double plain) { SetParameterByRule(index, plain, ruleGesture); }
