// Program files (".fxp"), parameter lists and chunks, and the preset menus' load of a chosen file,
// which takes the same bytes as a program file and as a ".tps" preset file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/PresetFileLoad.h"
#include "framework/core/fuzz/FuzzFile.h"
#include "framework/core/fuzz/ReadChecks.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"

namespace {

// What a load that fails must leave alone: the live values, the current slot and every slot.
struct Slots {
  explicit Slots(const IFxBase& fx) : values(LiveValues(fx)), current(fx.currentPreset) {
    for (int i = 0; i < fx.NumPresets(); ++i) {
      names.emplace_back(fx.PresetName(i));
      chunks.push_back(BytesOf(fx.PresetAt(i)->chunk));
    }
  }
  bool operator==(const Slots&) const = default;
  std::vector<double> values;
  int current;
  std::vector<std::string> names, chunks;
};

void LoadThroughTheMenu(const FuzzFile& file, const uint8_t* data, size_t size) {
  file.Write(data, size);
  StateTestPlugin plugin(false, 2);
  plugin.SetValues({-6.0, 2.0, 1.0, 1.5});
  plugin.ModifyPreset(0, "Edited");  // a working slot with unsaved edits beside it
  plugin.ParameterAt(StateTestPlugin::kGain)->value = 3.0;
  plugin.currentPreset = 1;
  const Slots before(plugin);
  const bool loaded = LoadPresetFileIntoSlotZero(plugin, file.Path());
  CheckRanges(plugin);
  if (loaded ? plugin.currentPreset != 0 : !(Slots(plugin) == before)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes file(std::string(reinterpret_cast<const char*>(data), size));
  for (bool applyOnly : {false, true}) {
    StateTestPlugin plugin;
    const std::vector<double> before = LiveValues(plugin);
    const bool loaded = plugin.LoadFxpData(file, applyOnly);
    CheckRead(plugin, before, loaded ? 0 : -1, 0);
    if (!loaded && (plugin.PresetAt(0)->initialised || std::strcmp(plugin.PresetName(0), "empty 0") != 0)) std::abort();
  }
  static const FuzzFile program(".fxp"), preset(".tps");
  LoadThroughTheMenu(program, data, size);
  LoadThroughTheMenu(preset, data, size);
  return 0;
}
