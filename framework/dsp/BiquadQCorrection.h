#pragma once
// Q factors that widen the prescribed-Nyquist-gain designs as they approach half the sample rate.
// Row i stands for the normalised frequency (i + 10) / 44100 and holds a factor to three decimals,
// rising smoothly from 0.951 at the low end to 1.886 at Nyquist.
#include <cstdint>

struct BiquadQCorrection {
  static constexpr int32_t kRows = 22041;
  // The factor of row `row`, clamped to the table.
  static double Factor(int32_t row) noexcept;
};
