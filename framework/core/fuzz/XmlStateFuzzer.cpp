// The XML form of the parameter block.
#include <cstddef>
#include <cstdint>

#include "framework/core/fuzz/ReadChecks.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"

// Reads each input once into a fresh plug-in. The values are taken before the read, because
// CheckRead compares them with what a failed read leaves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes chunk(std::string(reinterpret_cast<const char*>(data), size));
  StateTestPlugin plugin(true);
  const std::vector<double> before = LiveValues(plugin);
  CheckRead(plugin, before, plugin.ReadState(&chunk, 0), chunk.Size());
  return 0;
}
