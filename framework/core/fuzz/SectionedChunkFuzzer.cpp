// The sectioned state chunk, with a binary and an XML parameter section.
#include <cstddef>
#include <cstdint>

#include "framework/core/fuzz/ReadChecks.h"
#include "framework/core/tests/SectionedPlugin.h"
#include "framework/core/tests/StateBytes.h"

// Each input is read four times, binary and XML, fully and selectively, into a fresh plug-in each
// time, so no read sees what an earlier one left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes chunk(std::string(reinterpret_cast<const char*>(data), size));
  for (bool xml : {false, true}) {
    for (bool selective : {false, true}) {
      SectionedPlugin plugin(xml);
      const std::vector<double> before = LiveValues(plugin);
      const int result = plugin.ReadStateSelective(&chunk, 0, selective);
      CheckRead(plugin, before, result, chunk.Size());
      // Only a full read that succeeds may change the product's own data.
      if ((result < 0 || selective) && plugin.data != "product") std::abort();
    }
  }
  return 0;
}
