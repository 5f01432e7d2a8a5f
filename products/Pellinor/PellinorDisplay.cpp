// The EQ display: its options from the view parameters, the analyser and reference data it
// draws, the band responses, and what a gesture on it or a band-menu choice does. Every change
// is entered through the editor, so it reaches the host as an edit; the band and view values are
// read back by the band editor, since the parameter-change operation that runs the gesture
// ignores the changes it makes itself.
#include <algorithm>

#include "dsp/eq/display/EqEditorParts.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/AnalyserSource.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Pellinor/Pellinor.h"

using namespace pellinor;

EqBandEditor Pellinor::MakeBandEditor() {
  return MakeEqBandEditor(*this, {kFilterActive, kFilterParams, kBands, kFScale, kFOffset, kGScale, kDbOffset, kEqScale,
                                  kLinkEq, kShowCurveAll, kShowOnlySelectedCurve});
}

void Pellinor::ApplyScopeSettings() {
  if (!scope || !editor) return;
  IScopedLock lock(&instanceLock);
  scope->referenceDifference = mirror.deltaSpectrum;
  ApplyEqScopeSettings(*this, mirror.showReference != 0 && reference.ready);
}

void Pellinor::LinkScopeToAnalysers() {
  // Under the lock: a set-up for another rate or resolution changes which arrays and how long.
  IScopedLock lock(&instanceLock);
  LinkAnalyserSource(scope->sourceA, preAnalyser);
  LinkAnalyserSource(scope->sourceB, postAnalyser);
  if (reference.ready)
    scope->SetReference(reference.bandCount, reference.bandFrequencies.get(), reference.bandLevels.get(),
                        reference.curveLength, reference.curve.get());
  else
    scope->SetReference(0, nullptr, nullptr, 0, nullptr);
  // The band filters as the responses read them, copied once a paint.
  std::copy(std::begin(displayFilterA), std::end(displayFilterA), std::begin(paintedFilters));
  paintedBands = bands;
  paintedRate = sampleRate;
}

