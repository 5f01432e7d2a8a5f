// Morvane's state reader on any bytes, fully and selectively, from the same starting state; a
// refused or a selective read leaves the A/B store as it was.
#include "framework/core/fuzz/ProductStateFuzz.h"
#include "products/Morvane/Morvane.h"

namespace {

std::vector<double> StoreValues(const Morvane& plugin) {
  std::vector<double> values;
  for (int i = 0; i < plugin.EntryCount(); ++i) values.push_back(plugin.EntryValue(i));
  return values;
}

struct StoreChecks {
  std::vector<double> store;
  void Before(Morvane& plugin) { store = StoreValues(plugin); }
  void After(Morvane& plugin, int result, bool selective) {
    if ((result < 0 || selective) && StoreValues(plugin) != store) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzProductState<Morvane, StoreChecks>(data, size);
}
