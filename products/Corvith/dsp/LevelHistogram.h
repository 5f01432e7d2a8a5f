#pragma once
// How often each level occurred: one bin per dB between a minimum and a maximum level (Corvith's
// input and output histograms: -60 to +20 dB, 80 bins), counting every sample above the noise
// floor; the transfer-curve scope draws it. A plain record of fixed size, so that a copy of it
// can travel to the editor as it is.
#include <cstdint>

struct LevelHistogram {
  static constexpr int32_t kMaxBins = 128;

  double bins[kMaxBins] = {};
  int32_t binCount = 0;
  double largest = 0;  // the fullest bin's count
  double maximumDb = 0, minimumDb = 0, rangeDb = 0;

  // One bin per dB of the range (at most kMaxBins), all empty.
  void Init(double maxDb, double minDb) noexcept;
  // Counts |x| in its bin when it lies above 7e-8 (about -143 dB); levels beyond the range count
  // in the end bins.
  void Add(double x) noexcept;
  void Clear() noexcept;
};
