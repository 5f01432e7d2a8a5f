// Vardune's state reader on any bytes, fully and selectively, from the same starting state.
#include "framework/core/fuzz/ProductStateFuzz.h"
#include "products/Vardune/Vardune.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzProductState<Vardune>(data, size);
}
