// The factory presets, the factory default and the saved default preset, which is replaced only
// after the user said so.
#include <iterator>

#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/Dialogs.h"
#include "products/Nyssar/Nyssar.h"

using namespace nyssar;

namespace {

struct FactoryPreset {
  const char* name;
  double values[kZoomLevel];  // parameters 0 to 11; the display's three keep their values
};

// clang-format off
constexpr FactoryPreset kPresets[] = {
    // M2S  strength  width  %    pan  pos  law            speed  SP  Hz   BF  Hz
    {"Mono2Stereo",  {1, 20, 0, 100, 0, 0, kLawMinus3dB, 300, 0, 150, 0, 150}},
    {"Less Stereo",  {0, 20, 1, 50,  0, 0, kLawMinus3dB, 300, 1, 150, 0, 150}},
    {"More Stereo",  {0, 20, 1, 150, 0, 0, kLawMinus3dB, 300, 1, 150, 0, 150}},
    {"Linear Pan",   {0, 20, 0, 100, 1, 0, kLinearLaw,   300, 0, 150, 0, 150}},
    {"Balanced Pan", {0, 20, 0, 100, 1, 0, kLawMinus3dB, 300, 0, 150, 0, 150}},
    {"Spectral Pan", {0, 20, 0, 100, 1, 0, kLawMinus3dB, 300, 1, 150, 0, 150}},
    {"Bass Focus",   {0, 20, 0, 100, 0, 0, kLawMinus3dB, 300, 0, 150, 1, 150}},
};
// clang-format on

}  // namespace

int Nyssar::BuildFactoryPresets() {
  MakePresetFromNamedParams(DefaultPresetName().Get(), 0, nullptr);
  for (const FactoryPreset& preset : kPresets) {
    PresetParamValue pairs[kZoomLevel];
    for (int index = 0; index < kZoomLevel; ++index) pairs[index] = {index, preset.values[index]};
    AddPresetFromNamedParams(preset.name, kZoomLevel, pairs);
  }
  return int(std::size(kPresets));
}

void Nyssar::FactoryDefaultName(PresetRecord* record) { FillPresetFromDefaults(record, "Factory Default"); }

void Nyssar::SaveDefaultPresetAfterAsking() {
  // A default another session saved is replaced only after a yes; without an editor to ask in,
  // it stays.
  if (HasDefaultPresetFile() && (!editor || editor->ShowMessageBox("Overwrite?", "Save Default Preset",
                                                                   platform::kMessageBoxYesNo) != platform::kAnswerYes))
    return;
  SaveDefaultPreset(FormatFolder());
}
