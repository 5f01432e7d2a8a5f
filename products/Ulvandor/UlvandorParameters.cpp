// The 160 parameters and the named list of the 138 that presets carry. Defaults are the setting
// members, which SetDefaults has set.
#include <cstdio>

#include "framework/core/PresetParamEntry.h"
#include "products/Ulvandor/Ulvandor.h"

using namespace ulvandor;

namespace ulvandor {

// Pastes the zero-based channel n both into the name and, through ChannelParameterIndex, into the
// index, so "kMute3" is the fourth channel's mute at 15 + 8 * 3 + 2 = 41. The argument has to be a
// literal number, since # turns it into text.
#define ULVANDOR_CHANNEL_ENTRIES(n)                                    \
  {"kModMode" #n, ChannelParameterIndex(n, kModOffset), 2, "%d"},      \
  {"kMono" #n, ChannelParameterIndex(n, kMonoOffset), 2, "%d"},        \
  {"kMute" #n, ChannelParameterIndex(n, kMuteOffset), 2, "%d"},        \
  {"kSolo" #n, ChannelParameterIndex(n, kSoloOffset), 2, "%d"},        \
  {"kPreGain_db" #n, ChannelParameterIndex(n, kPreGainOffset), 4, "%.1lf"}, \
  {"kPan_pct" #n, ChannelParameterIndex(n, kPanOffset), 4, "%.1lf"},   \
  {"kBypass" #n, ChannelParameterIndex(n, kBypassOffset), 2, "%d"},    \
  {"kWeight" #n, ChannelParameterIndex(n, kWeightOffset), 4, "%.1lf"}

// Ten mixer entries and 16 * 8 = 128 channel entries make the 138. The last entry, with a null
// name and index -1, marks the end, because the header declares the array without a size. Plug-in
// mode, channel count, group number, automation switch and tooltips are left out, so no preset
// carries them.
const PresetParamEntry kPresetParameterTable[] = {
    {"kPreFilterActive", kPreFilterActive, 2, "%d"},
    {"kPreDelay_mode", kPreDelayMode, 3, "%d"},
    {"kNoiseGate_db", kNoiseGateDb, 4, "%.1lf"},
    {"kMixMode", kMixMode, 3, "%d"},
    {"kModeratorAtt_db", kModeratorAttDb, 4, "%.1lf"},
    {"kAttack_pct", kAttack, 4, "%.3lf"},
    {"kHold_pct", kHold, 4, "%.3lf"},
    {"kRelease_pct", kRelease, 4, "%.3lf"},
    {"kBalanceStrength", kBalanceStrength, 4, "%.1lf"},
    {"kMainVolume_db", kMainVolumeDb, 4, "%.1lf"},
    ULVANDOR_CHANNEL_ENTRIES(0),
    ULVANDOR_CHANNEL_ENTRIES(1),
    ULVANDOR_CHANNEL_ENTRIES(2),
    ULVANDOR_CHANNEL_ENTRIES(3),
    ULVANDOR_CHANNEL_ENTRIES(4),
    ULVANDOR_CHANNEL_ENTRIES(5),
    ULVANDOR_CHANNEL_ENTRIES(6),
    ULVANDOR_CHANNEL_ENTRIES(7),
    ULVANDOR_CHANNEL_ENTRIES(8),
    ULVANDOR_CHANNEL_ENTRIES(9),
    ULVANDOR_CHANNEL_ENTRIES(10),
    ULVANDOR_CHANNEL_ENTRIES(11),
    ULVANDOR_CHANNEL_ENTRIES(12),
    ULVANDOR_CHANNEL_ENTRIES(13),
    ULVANDOR_CHANNEL_ENTRIES(14),
    ULVANDOR_CHANNEL_ENTRIES(15),
    {nullptr, -1, 0, nullptr},
};

#undef ULVANDOR_CHANNEL_ENTRIES

}  // namespace ulvandor

void Ulvandor::DefineParameters() {
  const Settings& s = settings;
  auto at = [this](int index) { return ParameterAt(index); };
  // Stored values count from 0 and their texts from 1: a stored 0 reads "1" and a stored 15 reads
  // "16". Code that uses such a value has to add the 1 back, as MixBlock does with the channel
  // count.
  auto numbered = [&](int index, const char* name, int count, int defaultValue) {
    at(index)->DefineEnum(name, defaultValue, count);
    for (int v = 0; v < count; ++v) {
      char text[8];
      std::snprintf(text, sizeof text, "%d", v + 1);
      at(index)->AddValueText(v, text);
    }
  };

  IParamValue* mode = at(kPluginMode);
  // The value count is the last code plus one: 18 values, two mixers and the sixteen send modes 2
  // to 17.
  mode->DefineEnum("Plugin Mode", s.pluginMode, kLastSendMode + 1);
  mode->AddValueText(kIntMixer, "Int. Mixer");
  mode->AddValueText(kExtMixer, "Ext. Mixer");
  // Slot 0 becomes mode 2, "Send CH 1". SendBlock subtracts kFirstSendMode to get the slot back,
  // so the slot count and kLastSendMode have to change together.
  for (int slot = 0; slot < SendSlotTable::kSlots; ++slot) {
    char text[16];
    std::snprintf(text, sizeof text, "Send CH %d", slot + 1);
    mode->AddValueText(kFirstSendMode + slot, text);
  }
  numbered(kChannelCount, "Channel Count", kChannels, s.channelCount);
  at(kGroupNumber)->DefineEnum("Group Number", s.group, {"1 - 8", "9 - 16"});
  at(kPreFilterActive)->DefineEnum("Speech PreFilter Off/On", s.preFilter, {"Off", "On"});
  at(kPreDelayMode)->DefineEnum("PreDelay", s.preDelay, {"Off", "Short", "Long"});
  at(kNoiseGateDb)->DefineDouble("NoiseGate", s.noiseGateDb, -90, 0, 0.1, "dBFS");
  at(kNoiseGateDb)->AddValueText(-90, "-INF");
  at(kMixMode)->DefineEnum("Mix Mode", s.mixMode, {"Off", "Auto", "Auto Bal.", "Prio"});
  at(kModeratorAttDb)->DefineDouble("Mod. Attn.", s.moderatorAttDb, -24, 0, 0.1, "dB");
  at(kModeratorAttDb)->AddValueText(-24, "-INF");
  at(kAttack)->DefineDouble("Attack", s.attack, 0, 3, 0.001, "s");
  at(kHold)->DefineDouble("Hold", s.hold, 0, 3, 0.001, "s");
  at(kRelease)->DefineDouble("Release", s.release, 0, 3, 0.001, "s");
  // MixBlock uses 10 to the power of this value as exponent, so -1 to 1 spans 0.1 to 10 and 0
  // leaves the levels as measured.
  at(kBalanceStrength)->DefineDouble("Strength", s.strength, -1, 1, 0.1);
  at(kWriteAutomation)->DefineEnum("Write Automation Off/On", s.writeAutomation, {"Off", "On"});
  at(kToolTips)->DefineEnum("ToolTips Off/On", s.tooltips, {"Off", "On"});
  at(kMainVolumeDb)->DefineDouble("Main Volume", s.mainVolumeDb, -24, 24, 0.1, "dB");

  for (int k = 0; k < kChannels; ++k) {
    const ChannelStrip& c = strips[k];
    char name[32];
    // Writes into the one name buffer and returns it, so a result holds only until the next call;
    // use it at once, as a single argument.
    auto named = [&](const char* pattern) {
      std::snprintf(name, sizeof name, pattern, k + 1);
      return name;
    };
    auto onOff = [&](int offset, const char* pattern, int value) {
      at(ChannelParameterIndex(k, offset))->DefineEnum(named(pattern), value, {"Off", "On"});
    };
    onOff(kModOffset, "Mod. Ch%d", c.moderator);
    onOff(kMonoOffset, "Mono Ch%d", c.mono);
    onOff(kMuteOffset, "Mute Ch%d", c.mute);
    onOff(kSoloOffset, "Solo Ch%d", c.solo);
    at(ChannelParameterIndex(k, kPreGainOffset))->DefineDouble(named("PreGain Ch%d"), c.preGainDb, -24, 24, 0.1, "dB");
    IParamValue* pan = at(ChannelParameterIndex(k, kPanOffset));
    pan->DefineDouble(named("Pan Ch%d"), c.pan, -100, 100, 1, "%");
    // The two ends and the centre show a letter in place of a percentage.
    pan->AddValueText(-100, "L");
    pan->AddValueText(0, "C");
    pan->AddValueText(100, "R");
    onOff(kBypassOffset, "Bypass Ch%d", c.bypass);
    at(ChannelParameterIndex(k, kWeightOffset))->DefineDouble(named("Weight Ch%d"), c.weightDb, -24, 24, 0.1, "dB");
  }

  // Fills index 143, between the last channel parameter (15 + 8 * 15 + 7 = 142) and the first
  // read-out at 144.
  at(kDummy)->DefineDouble("Dummy", 0, 0, 1, 0.1);
  for (int k = 0; k < kChannels; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "OUT:Ch%02d Strength", k + 1);
    // Default and lower limit are both kSilenceDb, so a read-out starts at the bottom of its
    // range. The sixteen end at 159, the last index below kParameterCount.
    at(kFirstStrengthOutput + k)->DefineDouble(name, kSilenceDb, kSilenceDb, 0, 0.1, "dB");
  }
}
