// Orrisan's state reader on any bytes, fully and selectively, from the same starting state: a
// refused chunk changes neither the parameters nor the reference, an accepted one leaves a
// reference of finite levels on the analyser's points.
#include <cmath>

#include "framework/core/fuzz/ProductStateFuzz.h"
#include "products/Orrisan/Orrisan.h"

namespace {

std::vector<double> Reference(const Orrisan& plugin) {
  const OrrisanReference& r = plugin.reference;
  std::vector<double> points(r.frequencies.get(), r.frequencies.get() + r.count);
  points.insert(points.end(), r.levels.get(), r.levels.get() + r.count);
  return points;
}

struct ReferenceChecks {
  std::vector<double> reference;
  void Before(Orrisan& plugin) { reference = Reference(plugin); }
  void After(Orrisan& plugin, int result, bool selective) {
    const std::vector<double> now = Reference(plugin);
    if ((result < 0 || selective) && now != reference) std::abort();
    // The points stay the analyser's; only levels come from a chunk.
    if (!std::equal(now.begin(), now.begin() + plugin.reference.count, reference.begin())) std::abort();
    for (double value : now)
      if (!std::isfinite(value)) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzProductState<Orrisan, ReferenceChecks>(data, size);
}
