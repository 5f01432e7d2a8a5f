// Kestrow's factory presets: the instance's starting values as the first, then fourteen limiter
// characters and loudness set-ups. A parameter a preset does not name takes its declared default,
// so that the list built again (the preset menu's rebuild) holds the same presets whatever the
// settings are then.
#include <iterator>

#include "products/Kestrow/Kestrow.h"

using namespace kestrow;

namespace {

constexpr double kUnnamed = -1e300;

struct FactoryPreset {
  const char* name;
  // Character, Attack, Release, AutoRelease, AutoRelease Dynamics, StereoLink, Clip Mode, then
  // Ceiling, Loudness Mode, Loudness Sync and Drive Mode (unnamed in the first ten).
  double values[11];
};

constexpr int kNamedParams[11] = {kCharacter, kAttack,  kRelease,      kAutoRelease,  kAutoReleaseDynamics, kStereoLink,
                                  kClipMode,  kCeiling, kLoudnessMode, kLoudnessSync, kDriveMode};

constexpr double U = kUnnamed;
constexpr FactoryPreset kPresets[] = {
    {"Insane", {100, 200, 0, 0, 0, 0, 0, U, U, U, U}},
    {"Aggressive", {0, 0, 0, 0, 0, 0, 0, U, U, U, U}},
    {"Classic", {20, 0, 0, 1, 0, 75, 1, U, U, U, U}},
    {"Modern", {50, 20, 200, 0, 0, 75, 1, U, U, U, U}},
    {"Gentle", {25, 0, 150, 1, 0, 75, 1, U, U, U, U}},
    {"Smooth", {100, 0, 200, 1, 50, 75, 1, U, U, U, U}},
    {"Mix: Podcast", {75, 0, 200, 0, 0, 100, 1, U, U, U, U}},
    {"Mix: Vocals", {50, 0, 50, 1, 0, 100, 1, U, U, U, U}},
    {"Mix: Bass", {50, 0, 1, 1, 15, 100, 1, U, U, U, U}},
    {"Mix: Kick", {50, 25, 100, 1, 100, 100, 0, U, U, U, U}},
    {"EBU R128 IL", {25, 0, 1, 1, 0, 100, 0, -1, kLoudnessEbuIntegrated, 0, 1}},
    {"EBU R128 SL", {25, 0, 1, 1, 0, 100, 0, -1, kLoudnessEbuShortTerm, 0, 1}},
    {"EBU R128 ML", {25, 0, 1, 1, 0, 100, 0, -1, kLoudnessEbuMomentary, 0, 1}},
    {"Dialog", {25, 0, 1, 1, 0, 100, 0, -2, kLoudnessDialog, 0, 1}},
};

}  // namespace

int Kestrow::BuildFactoryPresets() {
  MakePresetFromNamedParams(DefaultPresetName().Get(), 0, nullptr);
  for (const FactoryPreset& preset : kPresets) {
    PresetParamValue pairs[kNumParams];
    for (int i = 0; i < kNumParams; ++i) pairs[i] = {i, ParameterAt(i)->defaultValue};
    for (int k = 0; k < int(std::size(kNamedParams)); ++k)
      if (preset.values[k] != kUnnamed) pairs[kNamedParams[k]].value = preset.values[k];
    AddPresetFromNamedParams(preset.name, kNumParams, pairs);
  }
  return int(std::size(kPresets));
}
