#include "products/Corvith/dsp/LevelHistogram.h"

#include <algorithm>
#include <cmath>

void LevelHistogram::Init(double maxDb, double minDb) noexcept {
  maximumDb = maxDb;
  minimumDb = minDb;
  rangeDb = maxDb - minDb;
  binCount = std::clamp(int32_t(rangeDb), 0, kMaxBins);
  Clear();
}

void LevelHistogram::Add(double x) noexcept {
  x = std::fabs(x);
  if (!(x > 7e-8) || binCount <= 0) return;
  const double r = std::clamp((20 * std::log10(x) - minimumDb) / rangeDb, 0.0, 1.0);
  double& bin = bins[int32_t((binCount - 1) * r)];
  bin += 1;
  largest = std::max(largest, bin);
}

void LevelHistogram::Clear() noexcept {
  std::fill(bins, bins + kMaxBins, 0.0);
  largest = 0;
}
