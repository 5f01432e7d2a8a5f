// Decodes arbitrary bytes as a PNG image.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/RasterPng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto bitmap = platform::RasterDecodePng(data, size);
  if (bitmap) (void)bitmap->Pixel(bitmap->Width() - 1, bitmap->Height() - 1);
  return 0;
}
