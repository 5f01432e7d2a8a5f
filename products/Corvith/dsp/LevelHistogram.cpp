#include "products/Corvith/dsp/LevelHistogram.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// log2 of the mantissa 1 + (k + 0.5) / 256, the middle of what its top eight bits hold.
struct MantissaLog2 {
  double value[256];
  MantissaLog2() noexcept {
    for (int k = 0; k < 256; ++k) value[k] = std::log2(1 + (k + 0.5) / 256);
  }
};
const MantissaLog2 kMantissaLog2;

}  // namespace

void LevelHistogram::Init(double maxDb, double minDb) noexcept {
  maximumDb = maxDb;
  minimumDb = minDb;
  rangeDb = maxDb - minDb;
  binCount = std::clamp(int32_t(rangeDb), 0, kMaxBins);
  // Bin b holds the levels from b / (binCount - 1) of the range up; the last one everything from
  // the maximum up.
  const int32_t steps = std::max(binCount - 1, 1);
  for (int32_t b = 0; b <= kMaxBins; ++b)
    edge[b] = b < binCount ? std::pow(10.0, (minimumDb + rangeDb * b / steps) / 20) : INFINITY;
  binsPerOctave = rangeDb > 0 ? 20 * std::log10(2.0) * steps / rangeDb : 0;
  binOffset = rangeDb > 0 ? -minimumDb * steps / rangeDb : 0;
  Clear();
}

inline int32_t LevelHistogram::BinOf(double x) const noexcept {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const double octaves = double(int32_t(bits >> 52) - 1023) + kMantissaLog2.value[(bits >> 44) & 0xff];
  int32_t bin = int32_t(std::clamp(octaves * binsPerOctave + binOffset, 0.0, double(binCount - 1)));
  bin -= int32_t(bin > 0) & int32_t(x < edge[bin]);
  bin += int32_t(bin + 1 < binCount) & int32_t(x >= edge[bin + 1]);
  return bin;
}

void LevelHistogram::Add(double x) noexcept {
  x = std::fabs(x);
  if (!(x > 7e-8) || binCount <= 0) return;
  double& count = bins[BinOf(x)];
  count += 1;
  largest = std::max(largest, count);
}

void LevelHistogram::AddPeaks(const double* a, const double* b, int32_t n) noexcept {
  if (binCount <= 0) return;
  // Counted in four lanes of whole numbers, frame i in lane i % 4: levels that fall in one bin
  // one after another then do not wait for each other's count.
  uint32_t lanes[4][kMaxBins] = {};
  for (int32_t i = 0; i < n; ++i) {
    const double x = std::max(std::fabs(a[i]), std::fabs(b[i]));
    if (x > 7e-8) ++lanes[i & 3][BinOf(x)];
  }
  for (int32_t bin = 0; bin < binCount; ++bin)
    bins[bin] += double(lanes[0][bin] + lanes[1][bin] + lanes[2][bin] + lanes[3][bin]);
  // The counts only grow until cleared: the fullest bin once a run, not once a sample.
  largest = *std::max_element(bins, bins + binCount);
}

void LevelHistogram::Clear() noexcept {
  std::fill(bins, bins + kMaxBins, 0.0);
  largest = 0;
}
