// The factory presets and the factory default.
#include <iterator>

#include "products/Ambrell/Ambrell.h"

using namespace ambrell;

namespace {

// A row with fewer than fourteen values still compiles and ends in zeros, while one with more does
// not. Every row here uses the Vocal, Speech, Bass or Off pre-filter, for which
// RideEngine::DesignPreFilters ignores the low and high cut. Bass also replaces the release with
// kBassReleaseMs, so 5000 there is not the time the engine runs with.
struct FactoryPreset {
  const char* name;
  // The preset parameters in the table's order: link A/R, attack, release, auto release, noise
  // level, link min/max, min, max, idle gain, pre-delay, pre-filter, low cut, high cut, focus.
  double values[14];
};

// clang-format off
constexpr FactoryPreset kPresets[] = {
    {"Vocal Ride Slow",     {0, 100,  2500, 0, -30, 1, -6,  6,  0, 0, kPreFilterVocal,  300, 3400, 0}},
    {"Vocal Ride Fast",     {0, 1,    2500, 0, -30, 1, -6,  6,  0, 0, kPreFilterVocal,  300, 3400, 0}},
    {"Vocal Focus Fast",    {0, 1,    300,  0, -30, 1, -6,  6,  0, 0, kPreFilterVocal,  300, 3400, 1}},
    {"Vocal Focus Steady",  {0, 10,   2000, 1, -30, 1, -6,  6,  0, 0, kPreFilterVocal,  300, 3400, 1}},
    {"Vocal Focus Slow",    {1, 2000, 2000, 0, -30, 1, -6,  6,  0, 0, kPreFilterVocal,  300, 3400, 1}},
    {"Dialog Focus Fast",   {0, 1,    300,  0, -30, 1, -6,  6,  0, 0, kPreFilterSpeech, 300, 3400, 1}},
    {"Dialog Focus Steady", {0, 10,   2000, 1, -30, 1, -6,  6,  0, 0, kPreFilterSpeech, 300, 3400, 1}},
    {"Dialog Focus Slow",   {1, 2000, 2000, 0, -30, 1, -6,  6,  0, 0, kPreFilterSpeech, 300, 3400, 1}},
    {"Bass Slow",           {0, 10,   5000, 0, -30, 1, -12, 12, 0, 1, kPreFilterBass,   100, 750,  0}},
    {"Bass Fast",           {0, 1,    5000, 0, -30, 1, -6,  6,  0, 1, kPreFilterBass,   100, 750,  0}},
    {"Bass Slow Live",      {0, 10,   5000, 0, -30, 1, -12, 12, 0, 0, kPreFilterBass,   100, 750,  0}},
    {"Bass Fast Live",      {0, 1,    5000, 0, -30, 1, -6,  6,  0, 0, kPreFilterBass,   100, 750,  0}},
    {"Gain Stage",          {1, 3000, 3000, 0, -72, 1, -12, 12, 0, 0, kPreFilterOff,    100, 750,  0}},
};
// clang-format on

constexpr int kPresetParameters = int(std::size(kPresets[0].values));

}  // namespace

// The default entry is made first, then one entry per row in table order, so moving a row moves
// its preset.
int Ambrell::BuildFactoryPresets() {
  MakePresetFromNamedParams(DefaultPresetName().Get(), 0, nullptr);
  for (const FactoryPreset& preset : kPresets) {
    PresetParamValue pairs[kPresetParameters];
    // Values meet their parameters by position alone: values[1], 100 in "Vocal Ride Slow", goes to
    // the index in the table's second entry. Reordering kPresetParameterTable means reordering
    // every row.
    for (int i = 0; i < kPresetParameters; ++i) pairs[i] = {kPresetParameterTable[i].index, preset.values[i]};
    AddPresetFromNamedParams(preset.name, kPresetParameters, pairs);
  }
  // Thirteen, the rows alone; the default entry made above is not counted.
  return int(std::size(kPresets));
}

void Ambrell::FactoryDefaultName(PresetRecord* record) { FillPresetFromDefaults(record, "Factory Default"); }
