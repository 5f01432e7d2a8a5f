// Program files (".fxp"), parameter lists and chunks.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/core/fuzz/ReadChecks.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes file(std::string(reinterpret_cast<const char*>(data), size));
  for (bool applyOnly : {false, true}) {
    StateTestPlugin plugin;
    const std::vector<double> before = LiveValues(plugin);
    const bool loaded = plugin.LoadFxpData(file, applyOnly);
    CheckRead(plugin, before, loaded ? 0 : -1, 0);
    if (!loaded && (plugin.PresetAt(0)->initialised || std::strcmp(plugin.PresetName(0), "empty 0") != 0)) std::abort();
  }
  return 0;
}
