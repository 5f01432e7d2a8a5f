// Stalvik's state reader on any bytes, fully and selectively, from the same starting state; the
// module slots always one of each module afterwards.
#include "framework/core/fuzz/ProductStateFuzz.h"
#include "products/Stalvik/Stalvik.h"

namespace {

struct SlotChecks : NoProductStateChecks<Stalvik> {
  void After(Stalvik& plugin, int, bool) {
    bool seen[stalvik::kSlots] = {};
    for (int module : plugin.slotOrder) {
      if (module < 0 || module >= stalvik::kSlots || seen[module]) std::abort();
      seen[module] = true;
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzProductState<Stalvik, SlotChecks>(data, size);
}
