// The EQ display: its options from the view parameters, the analyser and reference data it
// draws, the band responses, and what a gesture on it or a band-menu choice does. Every change
// is entered through the editor, so it reaches the host as an edit; the band and view values are
// read back by the band editor, since the parameter-change operation that runs the gesture
// ignores the changes it makes itself.
#include <algorithm>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/AnalyserSource.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Pellinor/Pellinor.h"

using namespace pellinor;

EqBandEditor Pellinor::MakeBandEditor() {
  EqBandLayout layout;
  layout.firstIndex = kFilterActive;
  layout.stride = kFilterParams;
  layout.bandCount = kBands;
  EqViewLayout view;
  view.frequencyScale = {kFScale, &mirror.fScale};
  view.frequencyOffset = {kFOffset, &mirror.fOffset};
  view.gainScale = {kGScale, &mirror.gScale};
  view.dbOffset = {kDbOffset, &mirror.dbOffset};
  view.eqScale = {kEqScale, &mirror.eqScale};
  view.linkEq = kLinkEq;
  view.showCurve = kShowCurveAll;
  view.showCurveFlags = mirror.showCurve;
  view.showOnlySelected = kShowOnlySelectedCurve;
  return EqBandEditor(*this, layout,
                      {bands.active, bands.type, bands.channelMode, bands.slope, bands.gain, bands.frequency, bands.q,
                       bands.solo},
                      view);
}

void Pellinor::ApplyScopeSettings() {
  if (!scope || !editor) return;
  IScopedLock lock(&instanceLock);
  const PellinorMirrors& m = mirror;
  IScope& s = *scope;
  s.sampleRate = sampleRate;
  s.curveActive = m.ab != 0;
  s.showSourceA = m.preFilterSpectrum;
  s.showSourceB = m.postFilterSpectrum;
  s.analyserMode = m.smoothSpectrumCurve;  // smoothed bins, the twelfth-octave points, every bin
  s.spectrumTilt = m.spectrumSlope;
  s.showReference = m.showReference != 0 && reference.ready;
  s.referenceDifference = m.deltaSpectrum;
  s.replaceBWithEq = m.predictivePostSpectrum;
  s.gridShown = m.analyzerShowGrid;
  s.bandCurvesShown = m.showAddEqCurves;
  s.noteReadout = m.showMusicalNote;
  s.cheatSheetIndex = m.eqCheatSheet;
  s.peakReadoutMode = m.frequencyTracking;
  s.colourStripMode = m.spectrogramMode;
  std::copy(std::begin(m.showCurve), std::end(m.showCurve), s.channelCurveShown);
  // The maximum as a line, then the live spectrum, or at "AVG" the running mean.
  const bool averaging = m.analyzerSpeed >= kAnalyzerSpeedAverage;
  s.sourceChannel[0] = m.showMax != 0;
  s.sourceChannel[1] = !averaging;
  s.sourceChannel[2] = averaging;
  editor->tooltips = m.toggleTooltips != 0;
  // The axes, handles and cached responses are made anew only when the view or a band changed,
  // not for every parameter a host automates.
  const ShownView view{m.fScale, m.fOffset, m.gScale, m.dbOffset, m.eqScale, m.refAgv, m.linkEq, sampleRate};
  if (!(view == shownView)) {
    shownView = view;
    s.SetReferenceLevel(m.refAgv);
    bandEditor.ShowView();
  } else if (bandHandlesDue) {
    s.UpdateBandHandles();
  }
  bandHandlesDue = false;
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

