// The EQ display: its options from the view parameters, the analyser and reference data it
// draws, the band responses, and what a gesture on it or a band-menu choice does (through the
// equalisers' shared band editor, so every change reaches the host as an edit).
#include <algorithm>
#include <iterator>

#include "dsp/eq/display/EqEditorParts.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/AnalyserSource.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Orrisan/Orrisan.h"

using namespace orrisan;

EqBandEditor Orrisan::MakeBandEditor() {
  return MakeEqBandEditor(*this, {kFilterActive, kFilterParams, kBands, kFScale, kFOffset, kGScale, kDbOffset, kEqScale,
                                  kLinkEq, kShowCurveAll, kShowOnlySelectedCurve});
}

void Orrisan::ApplyScopeSettings() { ApplyEqScopeSettings(*this, mirror.showReference != 0); }

void Orrisan::LinkScopeToAnalysers() {
  // Under the lock: a set-up for another rate or resolution changes which arrays and how long.
  IScopedLock lock(&instanceLock);
  LinkAnalyserSource(scope->sourceA, preAnalyser);
  LinkAnalyserSource(scope->sourceB, postAnalyser);
  scope->SetReference(reference.count, reference.frequencies.get(), reference.levels.get(), 0, nullptr);
  // The band filters as the responses read them, copied once a paint.
  std::copy(std::begin(displayFilterA), std::end(displayFilterA), std::begin(paintedFilters));
  paintedBands = bands;
  paintedRate = sampleRate;
}


void Orrisan::UpdateMeterDisplays() {
  if (!editor || meterControls[0] < 0) return;
  ShowMainMeterReadings(*editor, meterControls, meterHandover.Current());
}
