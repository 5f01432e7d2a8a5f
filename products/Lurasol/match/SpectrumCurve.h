#pragma once
// A spectrum on a band grid: count bands, each a value (a linear magnitude, or dB for a
// difference curve) at its frequency (Hz, ascending). The record owns both arrays.
#include <memory>

struct SpectrumCurve {
  int count = 0;
  std::unique_ptr<double[]> values, frequencies;

  // count zeros in both arrays; 0 (or less) keeps the curve as it is. False, the curve as it
  // was, when memory is short.
  bool Allocate(int n) noexcept;
  // Row 2 of built-in reference 0: 67 bands.
  bool LoadBuiltInDefault() noexcept;
  // Both arrays copied from the other curve, whose count must be this one's.
  bool CopyFrom(const SpectrumCurve& other) noexcept;
  bool Matches(const SpectrumCurve& other) const noexcept;
};
