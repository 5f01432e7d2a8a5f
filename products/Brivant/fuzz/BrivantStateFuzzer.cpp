// Brivant's state and preset reader (the chunk and the ".tps" files are one XML document) on any
// bytes, fully and selectively, from the same starting state.
#include "framework/core/fuzz/ProductStateFuzz.h"
#include "products/Brivant/Brivant.h"

namespace {

struct RoutingChecks : NoProductStateChecks<Brivant> {
  // The routing stays a permutation whatever the document said.
  void After(Brivant& plugin, int, bool) {
    int seen = 0;
    for (int slot = 0; slot < brivant::kModuleSlots; ++slot) seen |= 1 << plugin.routing[slot];
    if (seen != (1 << brivant::kModuleSlots) - 1) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzProductState<Brivant, RoutingChecks>(data, size);
}
