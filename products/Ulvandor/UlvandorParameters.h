#pragma once
// Ulvandor's parameter indices: fifteen global ones, eight for each of the sixteen channels, a
// placeholder and one read-out per channel (its gain in the mix, for a host to record); then the
// codes of the editor's commands, beyond the parameters.
struct PresetParamEntry;

namespace ulvandor {

enum Parameter : int {
  kPluginMode = 0,
  kChannelCount,
  kGroupNumber,
  kPreFilterActive,
  kPreDelayMode,
  kNoiseGateDb,
  kMixMode,
  kModeratorAttDb,
  kAttack,
  kHold,
  kRelease,
  kBalanceStrength,
  kWriteAutomation,
  kToolTips,
  kMainVolumeDb,
  kFirstChannelParameter = 15,
  kDummy = 143,
  kFirstStrengthOutput = 144,
  kParameterCount = 160,
};

// Each channel's eight, from kFirstChannelParameter + 8 (channel - 1).
enum ChannelParameter : int {
  kModOffset = 0,
  kMonoOffset,
  kMuteOffset,
  kSoloOffset,
  kPreGainOffset,
  kPanOffset,
  kBypassOffset,
  kWeightOffset,
  kParametersPerChannel,
};

constexpr int ChannelParameterIndex(int channel, int offset) {
  return kFirstChannelParameter + kParametersPerChannel * channel + offset;
}

enum PluginMode : int { kIntMixer = 0, kExtMixer = 1, kFirstSendMode = 2, kLastSendMode = 17 };
enum MixMode : int { kMixOff = 0, kMixAuto = 1, kMixAutoBalanced = 2, kMixPriority = 3 };

// The preset menu's commands, through the parameter-change operation.
inline constexpr int kMsgRebuildPresetList = 162;
inline constexpr int kMsgSaveAsDefault = 163;

// The parameters presets carry (138: the mixer's ten and every channel's eight).
extern const PresetParamEntry kPresetParameterTable[];

}  // namespace ulvandor
