#pragma once
// The 673-phase, 24-tap design of the fractional last stage in the resampling chains of Corvith,
// Kestrow and Drevik: give Design() to CResamplerChain::Setup. Its table is built once at module
// start, before any instance exists, and only read afterwards.
#include <cstdint>

#include "framework/dsp/PolyphaseDesign.h"

struct PolyphaseResampler {
  static constexpr int32_t kPhases = 673;
  static constexpr int32_t kTaps = 24;
  static constexpr int32_t kEntries = PolyphaseTableEntries(kPhases);
  static constexpr int32_t kEntryLength = 3 * kTaps;

  // Fills table (kEntries x kEntryLength doubles; the layout of PolyphaseDesign.h). window, when
  // given, holds a Kaiser beta (clamped to [1, 350]) and an exponent (its magnitude is used);
  // without it the window is beta 12.55262798 to the power 1.51553897.
  static void BuildKernelTable(double* table, const double* window) noexcept;

  // The design on the module's table: at most 501 samples buffered, an output while more than 12
  // are, counted as 12 samples of latency, re-anchored after 1000 outputs.
  static const PolyphaseDesign& Design() noexcept;
};
