// The preset list: preset 0 from the current values, then the four mixing presets, each setting
// every parameter a preset carries (the channels' all to 0).
#include <iterator>
#include <vector>

#include "products/Ulvandor/Ulvandor.h"

using namespace ulvandor;

namespace {

struct MixingPreset {
  const char* name;
  int mixMode;
  double strength;
};

std::vector<PresetParamValue> MixingPairs(const MixingPreset& preset) {
  std::vector<PresetParamValue> pairs = {
      {kPreFilterActive, 1}, {kPreDelayMode, 0}, {kNoiseGateDb, -48},     {kMixMode, double(preset.mixMode)},
      {kModeratorAttDb, -12}, {kAttack, 0.3},    {kHold, 0},              {kRelease, 0.3},
      {kBalanceStrength, preset.strength},       {kMainVolumeDb, 0},
  };
  for (int k = 0; k < kChannels; ++k)
    for (int offset = 0; offset < kParametersPerChannel; ++offset)
      pairs.push_back({ChannelParameterIndex(k, offset), 0.0});
  return pairs;
}

}  // namespace

int Ulvandor::BuildFactoryPresets() {
  const HeapString name = DefaultPresetName();
  MakePresetFromNamedParams(name.Get() ? name.Get() : "", 0, nullptr);
  constexpr MixingPreset kPresets[] = {
      {"Normal Mixing", kMixOff, 0},
      {"Auto Mixing", kMixAuto, 0.5},
      {"Auto Balanced Mixing", kMixAutoBalanced, 0},
      {"Prio Mixing", kMixPriority, 0},
  };
  for (const MixingPreset& preset : kPresets) {
    const std::vector<PresetParamValue> pairs = MixingPairs(preset);
    AddPresetFromNamedParams(preset.name, int(pairs.size()), pairs.data());
  }
  return int(std::size(kPresets));
}

// The record "Reset to Default" copies is the values the instance has when it builds its list
// (those of a saved default preset among them), not the declared defaults.
void Ulvandor::FactoryDefaultName(PresetRecord* record) { FillPresetFromNamedParams(record, "Factory Default", 0, nullptr); }
