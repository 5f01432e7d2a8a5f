/*
 * Fills one kernel table during static initialisation and hands out a single constant design
 * pointing to it.
 */
#include "products/Corvith/dsp/PolyphaseResampler.h"

namespace {

double gTable[PolyphaseResampler::kEntries * PolyphaseResampler::kEntryLength];

const bool gTableBuilt = (PolyphaseResampler::BuildKernelTable(gTable, nullptr), true);

// Needs only gTable's address, so it can be constexpr although the table fills later.
constexpr PolyphaseDesign kDesign{PolyphaseResampler::kPhases, PolyphaseResampler::kTaps, gTable, 501, 12, 12, 1000};

}  // namespace

void PolyphaseResampler::BuildKernelTable(double* table, const double* window) noexcept {
  BuildPolyphaseKernelTable(table, kPhases, kTaps, window);
}

const PolyphaseDesign& PolyphaseResampler::Design() noexcept {
  (void)gTableBuilt;
  return kDesign;
}
