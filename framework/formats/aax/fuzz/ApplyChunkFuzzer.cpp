// A host chunk of any bytes into the test product, applied and compared: whatever the state
// reader makes of it, the instance must still answer, save and render afterwards.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/formats/aax/tests/AaxTestHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto instance = aaxtest::LinkedInstance();
  const std::vector<uint8_t> chunk(data, data + size);
  bool equal = false;
  instance->CompareChunk(AaxTestProduct::kUniqueId, chunk, &equal);
  instance->ApplyChunk(AaxTestProduct::kUniqueId, chunk);
  std::vector<uint8_t> saved;
  instance->SaveChunk(AaxTestProduct::kUniqueId, &saved);
  float a[16] = {}, b[16] = {}, oa[16], ob[16];
  float* in[2] = {a, b};
  float* out[2] = {oa, ob};
  instance->Render(in, nullptr, out, 16);
  return 0;
}
