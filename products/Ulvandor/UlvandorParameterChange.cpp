// The parameter-change operation: each parameter into its setting and what depends on it, the
// editor's exclusive switches (moderator, solo), the preset menu's commands and the latency.
// Runs under the instance lock; the values it enters itself come back through here and stop at
// the re-entry guard, so it reads them back.
#include <algorithm>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Ulvandor/Ulvandor.h"

using namespace ulvandor;

void Ulvandor::ApplyParameterChange(int index) {
  // A file written under the lock would hold up the audio.
  if (index == kMsgSaveAsDefault) {
    SaveDefaultPreset(FormatFolder());
    return;
  }
  IScopedLock lock(&instanceLock);
  if (inChange) return;
  inChange = true;
  if (index >= 0 && index < kNumParameters)
    ApplyParameter(index);
  else if (index == kMsgRebuildPresetList)
    RebuildPresetList(false);
  if (!blocksRunning) StartSmoothers();
  // The next block reports a new latency; the hosts that must hear of it from the change itself
  // hear of it now.
  latencyTarget = TargetLatency();
  requestedLatency = latencyTarget;
  ReportLatencyForHost(latencyTarget, kLatencyAtOnceHosts);
  inChange = false;
}

void Ulvandor::ApplyParameter(int index) {
  Settings& s = settings;
  const double v = ParameterAt(index)->LoadValue();
  const int whole = int(v);
  switch (index) {
    case kPluginMode:
      s.pluginMode = std::clamp(whole, 0, int(kLastSendMode));
      UpdateModeLayout();
      break;
    case kChannelCount:
      s.channelCount = std::clamp(whole, 0, kChannels - 1);
      break;
    case kGroupNumber:
      s.group = whole;
      UpdateModeLayout();
      break;
    case kPreFilterActive:
      s.preFilter = whole;
      break;
    case kPreDelayMode:
      if (PollParameterChangeInt(s.preDelay, index)) RecomputeTimes();
      break;
    case kNoiseGateDb:
      if (PollParameterChange(s.noiseGateDb, index)) RecomputeTimes();
      break;
    case kMixMode:
      s.mixMode = whole;
      break;
    case kModeratorAttDb:
      s.moderatorAttDb = v;
      break;
    case kAttack:
      if (PollParameterChange(s.attack, index)) RecomputeTimes();
      break;
    case kHold:
      if (PollParameterChange(s.hold, index)) RecomputeTimes();
      break;
    case kRelease:
      if (PollParameterChange(s.release, index)) RecomputeTimes();
      break;
    case kBalanceStrength:
      s.strength = v;
      break;
    case kWriteAutomation:
      s.writeAutomation = whole;
      break;
    case kToolTips:
      if (PollParameterChangeInt(s.tooltips, index)) tooltipRequest.store(s.tooltips, std::memory_order_release);
      break;
    case kMainVolumeDb:
      s.mainVolumeDb = v;
      break;
    default:
      if (index >= kFirstChannelParameter && index < kDummy) {
        const int channel = (index - kFirstChannelParameter) / kParametersPerChannel;
        ApplyChannelParameter(channel, (index - kFirstChannelParameter) % kParametersPerChannel, index);
      }
      break;
  }
}

void Ulvandor::ApplyChannelParameter(int channel, int offset, int index) {
  ChannelStrip& strip = strips[channel];
  const double v = ParameterAt(index)->LoadValue();
  const int whole = int(v);
  switch (offset) {
    case kModOffset:
      if (whole == strip.moderator) return;
      strip.moderator = whole;
      // Only the user's switch in the editor chooses the moderator; a host's automation, a state
      // or a preset sets the switch alone.
      if (!IsEditorGesture(index)) return;
      settings.moderatorChannel = 0;
      if (whole == 1) {
        settings.moderatorChannel = channel + 1;
        SwitchOthersOff(channel, kModOffset);
      }
      break;
    case kMonoOffset:
      strip.mono = whole;
      break;
    case kMuteOffset:
      strip.mute = whole;
      break;
    case kSoloOffset:
      if (whole == strip.solo) return;
      strip.solo = whole;
      if (whole == 1 && IsEditorGesture(index)) SwitchOthersOff(channel, kSoloOffset);
      break;
    case kPreGainOffset:
      strip.preGainDb = v;
      break;
    case kPanOffset:
      strip.pan = v;
      break;
    case kBypassOffset:
      strip.bypass = whole;
      break;
    case kWeightOffset:
      strip.weightDb = v;
      break;
    default:
      break;
  }
}

void Ulvandor::SwitchOthersOff(int channel, int offset) {
  for (int k = 0; k < kChannels; ++k) {
    if (k == channel) continue;
    const int other = ChannelParameterIndex(k, offset);
    SetParameterByRule(other, 0, true);
    const int value = int(ParameterAt(other)->LoadValue());
    (offset == kModOffset ? strips[k].moderator : strips[k].solo) = value;
  }
}

void Ulvandor::DeriveModerator() noexcept {
  settings.moderatorChannel = 0;
  for (int k = 0; k < kChannels && settings.moderatorChannel == 0; ++k)
    if (strips[k].moderator) settings.moderatorChannel = k + 1;
}

int Ulvandor::ReadState(const IStateBuffer* buffer, int pos) { return ReadStateSelective(buffer, pos, false); }

int Ulvandor::ReadStateSelective(const IStateBuffer* buffer, int pos, bool selective) {
  const int end = IFxWrapper::ReadStateSelective(buffer, pos, selective);
  if (end >= 0) {
    // The moderator is no parameter of its own: loaded values show it by their switches.
    IScopedLock lock(&instanceLock);
    DeriveModerator();
  }
  return end;
}

void Ulvandor::GuiRefreshTick(IBounds*) {
  outputs.Send(*this);
  ShowEditorMeters();
  if (const int tips = tooltipRequest.exchange(-1, std::memory_order_acq_rel); tips >= 0 && editor)
    editor->tooltips = tips != 0;
}
