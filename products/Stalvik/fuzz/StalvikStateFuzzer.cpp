// Stalvik's state reader on any bytes, fully and selectively, from the same starting state; the
// module slots always one of each module afterwards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "framework/core/ProductFactory.h"
#include "framework/core/fuzz/ReadChecks.h"
#include "products/Stalvik/Stalvik.h"

namespace {

struct Bytes : IStateBuffer {
  Bytes(const uint8_t* data, size_t size) { AppendBytes(data, static_cast<int>(size)); }
};

Stalvik& Instance(IStateBuffer& start) {
  static Stalvik* plugin = [&start] {
    // No data folder: no preset file is read or written.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "", 1);
    auto* made = static_cast<Stalvik*>(CreatePlugin(nullptr));
    made->SaveChunk(&start);
    return made;
  }();
  return *plugin;
}

void CheckSlots(const Stalvik& plugin) {
  bool seen[stalvik::kSlots] = {};
  for (int module : plugin.slotOrder) {
    if (module < 0 || module >= stalvik::kSlots || seen[module]) std::abort();
    seen[module] = true;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IStateBuffer start;
  Stalvik& plugin = Instance(start);
  const Bytes chunk(data, size);
  for (bool selective : {false, true}) {
    if (plugin.LoadChunk(start) != start.Size()) std::abort();
    const std::vector<double> before = LiveValues(plugin);
    const int result = plugin.ReadStateSelective(&chunk, 0, selective);
    CheckRead(plugin, before, result, chunk.Size());
    CheckSlots(plugin);
  }
  return 0;
}
