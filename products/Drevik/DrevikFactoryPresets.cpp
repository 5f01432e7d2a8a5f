// The factory presets: the default preset with the values current when the list is built, then
// four settings that each name nine parameters ("OS Mode", "Limit Mode", "Saturation Mode" and
// the placeholders keep the values they have).
#include <iterator>

#include "products/Drevik/Drevik.h"

using namespace drevik;

namespace {

struct FactoryPreset {
  const char* name;
  double gain, attack, release;
  int autoRelease, lookAhead;
  double ceiling, drive, channelLink;
  int meterMode;
};

constexpr FactoryPreset kPresets[] = {
    {"Finish +6dB -0.1dBFS", 6, 0, 0, 0, 1, -0.1, 0, 0, kMeterReduction},
    {"More +6dB -0.1dBFS", 6, 1, 0, 0, 1, -0.1, 0, 0, kMeterReduction},
    {"Gentle +6dB -0.1dBFS", 6, 0, 0, 1, 1, -0.1, 0, 0, kMeterReduction},
    {"Drive +3dB 0dBFS", 0, 0, 0, 0, 0, -0.0, 3, 100, kMeterReduction},
};

}  // namespace

int Drevik::BuildFactoryPresets() {
  MakePresetFromNamedParams(DefaultPresetName().Get(), 0, nullptr);
  for (const FactoryPreset& p : kPresets) {
    const PresetParamValue pairs[] = {
        {kGain, p.gain},         {kAttack, p.attack},     {kRelease, p.release},
        {kAutoRelease, double(p.autoRelease)}, {kLookAhead, double(p.lookAhead)}, {kCeiling, p.ceiling},
        {kDrive, p.drive},       {kChLink, p.channelLink}, {kMeterMode, double(p.meterMode)},
    };
    AddPresetFromNamedParams(p.name, int(std::size(pairs)), pairs);
  }
  return int(std::size(kPresets));
}
