#include "framework/dsp/FractionalDelayTable.h"

#include "framework/dsp/CSincKernel.h"
#include "framework/dsp/FirKernelDesigner.h"
#include "framework/dsp/QuadraticFitCoeffs.h"
#include "framework/dsp/ScaleToSum.h"

namespace {

double gTable[kFractionalDelayRows * kFractionalDelayRowLength];

// Module start: the table is complete before any instance exists.
const bool gTableBuilt = (BuildFractionalDelayTable(gTable, nullptr), true);

}  // namespace

void BuildFractionalDelayTable(double* table, const double* windowParams) noexcept {
  constexpr int half = kFractionalDelayTaps / 2;
  for (int r = 0; r < kFractionalDelayRows; ++r) {
    FirKernelDesigner designer;
    designer.halfLength = half;
    designer.w1 = double(kFractionalDelayPhases + 3 - r) / kFractionalDelayPhases;
    CSincKernel::Build(designer, FirKernelDesigner::kKaiser, windowParams, true);
    designer.SetupWindow(FirKernelDesigner::kKaiser, windowParams, true, false);  // counted from tap -15
    double* row = table + r * kFractionalDelayRowLength;
    designer.BuildKernelSine(row, KaiserWindow::Next, 3);
    ScaleToSum(row, kFractionalDelayTaps, 1.0, 3);
  }
  // Rows are rewritten from the front, and each fit reads only its own and later rows.
  for (int r = 0; r <= kFractionalDelayPhases; ++r) {
    for (int t = 0; t < kFractionalDelayTaps; ++t) {
      double y[8];
      for (int k = 0; k < 8; ++k) y[k] = table[(r + k) * kFractionalDelayRowLength + 3 * t];
      QuadraticFitCoeffs(table + r * kFractionalDelayRowLength + 3 * t, y);
    }
  }
}

const double* FractionalDelayTable() noexcept {
  (void)gTableBuilt;
  return gTable;
}
