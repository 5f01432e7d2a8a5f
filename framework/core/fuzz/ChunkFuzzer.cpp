// The binary parameter block, read whole and selectively from a host chunk.
#include <cstddef>
#include <cstdint>

#include "framework/core/fuzz/ReadChecks.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes chunk(std::string(reinterpret_cast<const char*>(data), size));
  for (bool selective : {false, true}) {
    StateTestPlugin plugin;
    const std::vector<double> before = LiveValues(plugin);
    CheckRead(plugin, before, plugin.ReadStateSelective(&chunk, 0, selective), chunk.Size());
  }
  return 0;
}
