// Tiverin's state reader on any bytes (its parameter block is XML text), fully and selectively,
// from the same starting state; the signal path's mirrors stay within their parameters' ranges.
#include <cstdlib>

#include "framework/core/fuzz/ProductStateFuzz.h"
#include "products/Tiverin/Tiverin.h"

namespace {

struct MirrorChecks : NoProductStateChecks<Tiverin> {
  void After(Tiverin& plugin, int, bool) {
    const TiverinMirrors& m = plugin.mirror;
    bool in = m.processingMode >= 0 && m.processingMode <= tiverin::kMultiChannel && m.monitorMode >= 0 &&
              m.monitorMode <= 4 && m.filterSlope >= 0 && m.filterSlope <= 1;
    for (int k = 0; k < tiverin::kBands; ++k) in = in && m.route[k] >= 0 && m.route[k] < tiverin::kOutputPairs;
    for (double f : m.crossover) in = in && f >= tiverin::kMinFrequency && f <= tiverin::kMaxFrequency;
    if (!in) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzProductState<Tiverin, MirrorChecks>(data, size);
}
