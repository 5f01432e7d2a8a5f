// Heskel's plain state reader on any bytes, fully and selectively, from the same starting state:
// what it reads is all of a chunk of its own or nothing.
#include "framework/core/fuzz/ProductStateFuzz.h"
#include "products/Heskel/Heskel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzProductState<Heskel>(data, size); }
