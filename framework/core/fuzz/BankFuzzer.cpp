// The bank of program slots that VST2 hosts keep in a project.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/fuzz/ReadChecks.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"

namespace {

// Every slot as it stands: the flag, the name and the chunk.
std::vector<std::string> Slots(const IFxBase& fx) {
  std::vector<std::string> slots;
  for (int i = 0; i < fx.NumPresets(); ++i) {
    const PresetRecord* slot = fx.PresetAt(i);
    slots.push_back(std::string(slot->initialised ? "1" : "0") + slot->name + '\0' + BytesOf(slot->chunk));
  }
  return slots;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes bank(std::string(reinterpret_cast<const char*>(data), size));
  for (bool xml : {false, true}) {
    StateTestPlugin plugin(xml, 3);
    plugin.SetValues({1.0 / 3.0, 2.0, 1.0, 1.123456789});
    plugin.MakePresetFromNamedParams("Mine", 0, nullptr);
    plugin.currentPreset = 1;
    const std::vector<double> values = LiveValues(plugin);
    const std::vector<std::string> slots = Slots(plugin);
    const int result = plugin.UnserializePresets(&bank, 0);
    // A bank is read whole or not at all: a failed one leaves every slot and value as it was.
    CheckRead(plugin, values, result, bank.Size());
    if (result == -1 && Slots(plugin) != slots) std::abort();
    // Whatever was read, every slot marked as holding a state holds one that reads back.
    for (int i = 0; i < plugin.NumPresets(); ++i) {
      const PresetRecord* slot = plugin.PresetAt(i);
      StateTestPlugin reader(xml);
      if (slot->initialised && reader.ReadState(&slot->chunk, 0) < 0) std::abort();
    }
  }
  return 0;
}
