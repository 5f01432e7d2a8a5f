/*
 * Designs one windowed-sinc row per phase step and normalises it, then turns the rows in place
 * into per-tap quadratics, each fitted over eight consecutive rows.
 */
#include "framework/dsp/PolyphaseDesign.h"

#include "framework/dsp/CSincKernel.h"
#include "framework/dsp/FirKernelDesigner.h"
#include "framework/dsp/QuadraticFitCoeffs.h"
#include "framework/dsp/ScaleToSum.h"

void BuildPolyphaseKernelTable(double* table, int32_t phases, int32_t taps, const double* windowParams) noexcept {
  const int32_t half = taps / 2;
  const int32_t rowLength = 3 * taps;
  for (int32_t r = 0; r < PolyphaseTableEntries(phases); ++r) {
    FirKernelDesigner designer;
    designer.halfLength = half;
    // The fit takes its value from y[3], so rows start three steps early: final entry j comes from
    // row j + 3, whose w1 is (phases - j) / phases.
    designer.w1 = double(phases + 3 - r) / phases;
    CSincKernel::Build(designer, FirKernelDesigner::kKaiser, windowParams, true);
    designer.SetupWindow(FirKernelDesigner::kKaiser, windowParams, true, false);  // counted from tap -half
    double* row = table + r * rowLength;
    designer.BuildKernelSine(row, KaiserWindow::Next, 3);
    ScaleToSum(row, taps, 1.0, 3);
  }
  // Rows are rewritten from the front, and each fit reads only its own and later rows.
  for (int32_t r = 0; r <= phases; ++r) {
    for (int32_t t = 0; t < taps; ++t) {
      double y[8];
      for (int k = 0; k < 8; ++k) y[k] = table[(r + k) * rowLength + 3 * t];
      QuadraticFitCoeffs(table + r * rowLength + 3 * t, y);
    }
  }
}
