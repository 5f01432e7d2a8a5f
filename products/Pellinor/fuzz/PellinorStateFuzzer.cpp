// Pellinor's state reader on any bytes, fully and selectively, from the same starting state: a
// refused chunk changes neither the parameters nor the reference, an accepted one leaves a
// reference that is whole and sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/core/ProductFactory.h"
#include "framework/core/fuzz/ReadChecks.h"
#include "products/Pellinor/Pellinor.h"
#include "products/Pellinor/dsp/ReferenceFile.h"

namespace {

struct Bytes : IStateBuffer {
  Bytes(const uint8_t* data, size_t size) { AppendBytes(data, static_cast<int>(size)); }
};

std::vector<double> Reference(const Pellinor& plugin) {
  const ReferenceData& r = plugin.reference;
  std::vector<double> points(r.bandFrequencies.get(), r.bandFrequencies.get() + r.bandCount);
  points.insert(points.end(), r.bandLevels.get(), r.bandLevels.get() + r.bandCount);
  points.push_back(r.ready);
  return points;
}

Pellinor& Instance(IStateBuffer& start) {
  static Pellinor* plugin = [&start] {
    // No data folder: no preset file is read or written.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "", 1);
    auto* made = static_cast<Pellinor*>(CreatePlugin(nullptr));
    made->SaveChunk(&start);
    return made;
  }();
  return *plugin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IStateBuffer start;
  Pellinor& plugin = Instance(start);
  const Bytes chunk(data, size);
  for (bool selective : {false, true}) {
    if (plugin.LoadChunk(start) != start.Size()) std::abort();
    plugin.reference.ready = false;
    const std::vector<double> before = LiveValues(plugin), reference = Reference(plugin);
    const int result = plugin.ReadStateSelective(&chunk, 0, selective);
    CheckRead(plugin, before, result, chunk.Size());
    if ((result < 0 || selective) && Reference(plugin) != reference) std::abort();
    const ReferenceData& r = plugin.reference;
    if (r.ready && !ValidReferencePoints(r.bandCount, r.bandFrequencies.get(), r.bandLevels.get())) std::abort();
  }
  return 0;
}
