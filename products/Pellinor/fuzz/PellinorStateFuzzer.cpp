// Pellinor's state reader on any bytes, fully and selectively, from the same starting state: a
// refused chunk changes neither the parameters nor the reference, an accepted one leaves a
// reference that is whole and sound.
#include "framework/core/fuzz/ProductStateFuzz.h"
#include "products/Pellinor/Pellinor.h"
#include "products/Pellinor/dsp/ReferenceFile.h"

namespace {

std::vector<double> Reference(const Pellinor& plugin) {
  const ReferenceData& r = plugin.reference;
  std::vector<double> points(r.bandFrequencies.get(), r.bandFrequencies.get() + r.bandCount);
  points.insert(points.end(), r.bandLevels.get(), r.bandLevels.get() + r.bandCount);
  points.push_back(r.ready);
  return points;
}

struct ReferenceChecks {
  std::vector<double> reference;
  void Before(Pellinor& plugin) {
    plugin.reference.ready = false;
    reference = Reference(plugin);
  }
  void After(Pellinor& plugin, int result, bool selective) {
    if ((result < 0 || selective) && Reference(plugin) != reference) std::abort();
    const ReferenceData& r = plugin.reference;
    if (r.ready && !ValidReferencePoints(r.bandCount, r.bandFrequencies.get(), r.bandLevels.get())) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzProductState<Pellinor, ReferenceChecks>(data, size);
}
