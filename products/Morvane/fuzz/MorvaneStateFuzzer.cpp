// Morvane's state reader on any bytes, fully and selectively, from the same starting state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/core/ProductFactory.h"
#include "framework/core/fuzz/ReadChecks.h"
#include "products/Morvane/Morvane.h"

namespace {

struct Bytes : IStateBuffer {
  Bytes(const uint8_t* data, size_t size) { AppendBytes(data, static_cast<int>(size)); }
};

std::vector<double> StoreValues(const Morvane& plugin) {
  std::vector<double> values;
  for (int i = 0; i < plugin.EntryCount(); ++i) values.push_back(plugin.EntryValue(i));
  return values;
}

Morvane& Instance(IStateBuffer& start) {
  static Morvane* plugin = [&start] {
    // No data folder: no preset file is read or written.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "", 1);
    auto* made = static_cast<Morvane*>(CreatePlugin(nullptr));
    made->SaveChunk(&start);
    return made;
  }();
  return *plugin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IStateBuffer start;
  Morvane& plugin = Instance(start);
  const Bytes chunk(data, size);
  for (bool selective : {false, true}) {
    if (plugin.LoadChunk(start) != start.Size()) std::abort();
    const std::vector<double> before = LiveValues(plugin), store = StoreValues(plugin);
    const int result = plugin.ReadStateSelective(&chunk, 0, selective);
    CheckRead(plugin, before, result, chunk.Size());
    if ((result < 0 || selective) && StoreValues(plugin) != store) std::abort();
  }
  return 0;
}
