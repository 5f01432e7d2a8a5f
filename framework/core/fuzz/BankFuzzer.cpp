// The bank of program slots that VST2 hosts keep in a project.
#include <cstddef>
#include <cstdint>

#include "framework/core/fuzz/ReadChecks.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes bank(std::string(reinterpret_cast<const char*>(data), size));
  for (bool xml : {false, true}) {
    StateTestPlugin plugin(xml, 3);
    // A failed read still selects the current slot, so only the ranges are certain.
    const int result = plugin.UnserializePresets(&bank, 0);
    if (result < -1 || result > bank.Size()) std::abort();
    CheckRanges(plugin);
    // Whatever was read, every slot marked as holding a state holds one that reads back.
    for (int i = 0; i < plugin.NumPresets(); ++i) {
      const PresetRecord* slot = plugin.PresetAt(i);
      StateTestPlugin reader(xml);
      if (slot->initialised && reader.ReadState(&slot->chunk, 0) < 0) std::abort();
    }
  }
  return 0;
}
