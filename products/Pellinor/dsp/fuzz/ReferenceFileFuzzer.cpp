// The reference-curve file readers on any bytes: of a given count and of any count, each takes a
// file only when it is whole and sound and leaves the arrays as they were otherwise; points of any
// count, mapped onto a grid, give finite levels within the points' own.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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

  std::vector<double> anyFrequencies{-1.0}, anyLevels{-1.0};
  const bool readAny = ParseReferenceFilePoints(data, size, anyFrequencies, anyLevels);
  const int n = static_cast<int>(anyFrequencies.size());
  if (!readAny) {
    if (n != 1 || anyFrequencies[0] != -1.0 || anyLevels[0] != -1.0) std::abort();
    return 0;
  }
  if (size != 12 + 16 * size_t(n) || anyLevels.size() != anyFrequencies.size() ||
      !ValidReferencePoints(n, anyFrequencies.data(), anyLevels.data()))
    std::abort();
  double low = anyLevels[0], high = anyLevels[0];
  for (double level : anyLevels) low = std::fmin(low, level), high = std::fmax(high, level);
  double grid[kCount], mapped[kCount];
  for (int i = 0; i < kCount; ++i) grid[i] = 10.0 * std::pow(2.0, i / 12.0);
  MapReferenceLevels(anyFrequencies.data(), anyLevels.data(), n, grid, mapped, kCount);
  for (double level : mapped)
    if (!std::isfinite(level) || level < low - 1e-9 * std::fabs(low) - 1e-300 ||
        level > high + 1e-9 * std::fabs(high) + 1e-300)
      std::abort();
  return 0;
}
