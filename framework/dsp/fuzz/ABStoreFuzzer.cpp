// The A/B store's text, as the product section of a state chunk brings it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/core/fuzz/ReadChecks.h"
#include "framework/core/tests/StateBytes.h"
#include "framework/core/tests/StateTestPlugin.h"
#include "framework/dsp/CMABStore.h"

namespace {
// One object is both plugin and store, so owner points back at itself, and this is set before the
// entries are registered.
struct ABProduct : StateTestPlugin, CMABStore {
  ABProduct() {
    owner = this;
    for (int i = 0; i < 3; ++i) RegisterEntry(i);
  }
  std::vector<double> Stored() const {
    std::vector<double> values;
    for (int i = 0; i < EntryCount(); ++i) values.push_back(EntryValue(i));
    return values;
  }
};
}  // namespace

// Each input gets a new product, so no result depends on an earlier input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes text(std::string(reinterpret_cast<const char*>(data), size));
  ABProduct product;
  const std::vector<double> before = product.Stored();
  const int result = product.CMABStore_UnSerialize(&text, 0);
  // A result of -1 must leave all stored values as they were; other results must lie within 0 ..
  // text.Size().
  if (result < -1 || result > text.Size() || (result == -1 && product.Stored() != before)) std::abort();
  // The swap also runs after a -1, so the range check covers the state left by refused text.
  product.SwapWithCurrent();
  CheckRanges(product);
  return 0;
}
