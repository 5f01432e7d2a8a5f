/*
 * Fills one static array while the module's globals are initialised and afterwards hands out its
 * address, bare or inside a design record that points at the same array; the getters build nothing
 * and take no lock.
 */
#include "framework/dsp/FractionalDelayTable.h"

namespace {

double gTable[kFractionalDelayRows * kFractionalDelayRowLength];

// Module start: the table is complete before any instance exists.
const bool gTableBuilt = (BuildFractionalDelayTable(gTable, nullptr), true);

constexpr PolyphaseDesign kDesign{kFractionalDelayPhases, kFractionalDelayTaps, gTable, 498, 15, 15, 1000};

}  // namespace

void BuildFractionalDelayTable(double* table, const double* windowParams) noexcept {
  BuildPolyphaseKernelTable(table, kFractionalDelayPhases, kFractionalDelayTaps, windowParams);
}

const double* FractionalDelayTable() noexcept {
  (void)gTableBuilt;
  return gTable;
}

const PolyphaseDesign& FractionalDelayDesign() noexcept {
  (void)gTableBuilt;
  return kDesign;
}
