// The reference-curve file reader on any bytes: it takes a file only when it is whole and sound,
// and leaves the arrays as they were otherwise.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "products/Pellinor/dsp/ReferenceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int kCount = 134;
  double frequencies[kCount], levels[kCount];
  for (int i = 0; i < kCount; ++i) frequencies[i] = levels[i] = -1.0;
  const bool read = ParseReferenceFile(data, size, kCount, frequencies, levels);
  if (read != (size == 12 + 16 * kCount && ValidReferencePoints(kCount, frequencies, levels))) std::abort();
  if (!read)
    for (int i = 0; i < kCount; ++i)
      if (frequencies[i] != -1.0 || levels[i] != -1.0) std::abort();
  return 0;
}
