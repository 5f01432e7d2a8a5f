#pragma once
// How often each level occurred: bins spread evenly in dB between a minimum and a maximum level
// (Corvith's input and output histograms: -60 to +20 dB, 80 bins), counting every sample above
// the noise floor; the transfer-curve scope draws it. A plain record of fixed size, so that a
// copy of it can travel to the editor as it is.
#include <cstdint>

struct LevelHistogram {
  static constexpr int32_t kMaxBins = 128;

  double bins[kMaxBins] = {};
  int32_t binCount = 0;
  double largest = 0;  // the fullest bin's count
  double maximumDb = 0, minimumDb = 0, rangeDb = 0;

  // One bin per dB of the range (at most kMaxBins), all empty.
  void Init(double maxDb, double minDb) noexcept;
  // Counts |x| above 7e-8 (about -143 dB) in bin int((binCount - 1) r), r the level's place
  // between the minimum (0) and the maximum (1), held to 0..1.
  void Add(double x) noexcept;
  // Add(max(|a[i]|, |b[i]|)) for each of n frames of a pair.
  void AddPeaks(const double* a, const double* b, int32_t n) noexcept;
  void Clear() noexcept;

 private:
  // The bin of a level without a logarithm: its place from the exponent and a table of the
  // mantissa's, within 0.02 dB of the true one, then put right against the bins' edges (the level
  // as an amplitude from which bin b counts, none beyond the last), which lie a dB or more apart.
  int32_t BinOf(double magnitude) const noexcept;
  double edge[kMaxBins + 1] = {};
  double binsPerOctave = 0, binOffset = 0;
};
