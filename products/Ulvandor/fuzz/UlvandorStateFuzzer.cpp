// Ulvandor's state reader (the XML state chunk) on any bytes, fully and selectively, from the same
// starting state.
#include "framework/core/fuzz/ProductStateFuzz.h"
#include "products/Ulvandor/Ulvandor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzProductState<Ulvandor>(data, size); }
