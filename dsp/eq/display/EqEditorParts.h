#pragma once
// What the twelve-band equalisers' editors (Pellinor, Orrisan) do the same way around their EQ
// display, written once over the members both products have: the display's gestures with their
// solo and listen hooks, the pre-paint step that brings the analysers up to date, the band
// responses the display draws from the filters copied for the paint, the band editor on the
// product's parameters and the display's options from the view settings.
//
// The product P has: editor, scope, bandEditor, bands (solo and the band arrays), mirror
// (filterMode, linkEq and the view settings), bandControls[] (frame), SoloExclusively(band),
// StartBandListen, StopBandListen, instanceLock, sampleRate, preAnalyser, postAnalyser,
// LinkScopeToAnalysers(), paintedFilters, paintedBands and paintedRate, which
// LinkScopeToAnalysers fills, shownView (EqShownView), bandHandlesDue, kAnalyzerSpeedAverage,
// the refresh flags editorViewDue, scopeSettingsDue and displayUpdateDue, meterHandover,
// RefreshDisplayControls(), ApplyScopeSettings() and UpdateMeterDisplays().
#include <algorithm>
#include <iterator>

#include "dsp/eq/display/EqBandEditor.h"
#include "dsp/eq/display/EqDisplayGestures.h"
#include "framework/core/IScopedLock.h"
#include "framework/dsp/CEqBandFilter.h"
#include "framework/dsp/CSpectrumAnalyser.h"
#include "framework/dsp/EqBandResponses.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/IScope.h"

// Where a product keeps the band and view parameters the band editor enters: the first band's
// first parameter, the parameters of a band and the bands, then the view's.
struct EqEditorIndices {
  int firstBand, bandStride, bandCount;
  int fScale, fOffset, gScale, dbOffset, eqScale, linkEq, showCurveAll, showOnlySelected;
};

// The band editor on the product's band state and view settings.
template <class P>
EqBandEditor MakeEqBandEditor(P& p, const EqEditorIndices& at) {
  EqBandLayout layout;
  layout.firstIndex = at.firstBand;
  layout.stride = at.bandStride;
  layout.bandCount = at.bandCount;
  auto& m = p.mirror;
  EqViewLayout view;
  view.frequencyScale = {at.fScale, &m.fScale};
  view.frequencyOffset = {at.fOffset, &m.fOffset};
  view.gainScale = {at.gScale, &m.gScale};
  view.dbOffset = {at.dbOffset, &m.dbOffset};
  view.eqScale = {at.eqScale, &m.eqScale};
  view.linkEq = at.linkEq;
  view.showCurve = at.showCurveAll;
  view.showCurveFlags = m.showCurve;
  view.showOnlySelected = at.showOnlySelected;
  auto& b = p.bands;
  return EqBandEditor(p, layout, {b.active, b.type, b.channelMode, b.slope, b.gain, b.frequency, b.q, b.solo}, view);
}

// The display's options from the view settings, under the instance lock, the reference shown
// where showReference says: the axes, handles and cached responses made anew only when the view
// or a band changed, not for every parameter a host automates.
template <class P>
void ApplyEqScopeSettings(P& p, bool showReference) {
  if (!p.scope || !p.editor) return;
  IScopedLock lock(&p.instanceLock);
  const auto& m = p.mirror;
  IScope& s = *p.scope;
  s.sampleRate = p.sampleRate;
  // "AB" off: the bands drawn as inactive ones, and the predicted post spectrum the pre one.
  s.curveActive = m.ab != 0;
  s.showSourceA = m.preFilterSpectrum;
  s.showSourceB = m.postFilterSpectrum;
  s.analyserMode = m.smoothSpectrumCurve;  // smoothed bins, the twelfth-octave points, every bin
  s.spectrumTilt = m.spectrumSlope;
  s.showReference = showReference;
  s.replaceBWithEq = m.predictivePostSpectrum;
  s.gridShown = m.analyzerShowGrid;
  s.bandCurvesShown = m.showAddEqCurves;
  s.noteReadout = m.showMusicalNote;
  s.cheatSheetIndex = m.eqCheatSheet;
  s.peakReadoutMode = m.frequencyTracking;
  s.colourStripMode = m.spectrogramMode;
  std::copy(std::begin(m.showCurve), std::end(m.showCurve), s.channelCurveShown);
  // The maximum as a line (with "Show Max"), then the live spectrum, or at "AVG" the running mean.
  const bool averaging = m.analyzerSpeed >= P::kAnalyzerSpeedAverage;
  s.sourceChannel[0] = m.showMax != 0;
  s.sourceChannel[1] = !averaging;
  s.sourceChannel[2] = averaging;
  p.editor->tooltips = m.toggleTooltips != 0;
  const EqShownView view{m.fScale, m.fOffset, m.gScale, m.dbOffset, m.eqScale, m.refAgv, m.linkEq, p.sampleRate};
  if (!(view == p.shownView)) {
    p.shownView = view;
    s.SetReferenceLevel(m.refAgv);
    p.bandEditor.ShowView();
  } else if (p.bandHandlesDue) {
    s.UpdateBandHandles();
  }
  p.bandHandlesDue = false;
}

template <class P>
EqBandEdit DispatchEqScopeEvent(P& p, bool firMode) {
  if (!p.scope || !p.editor) return EqBandEdit();
  constexpr int kBands = P::kDisplayBands;
  struct Context {
    P* product;
    bool firMode;
  } context{&p, firMode};
  EqDisplayHooks hooks;
  hooks.user = &context;
  hooks.soloBand = [](void* user, int band) {
    const Context& c = *static_cast<Context*>(user);
    c.product->bandEditor.ToggleSelectedBandSolo();
    if (c.product->bands.solo[band] == 1) c.product->SoloExclusively(band);
    return EqBandEdit{c.firMode, false, -1};
  };
  hooks.startListen = [](void* user, double frequency, double gainDb) {
    static_cast<Context*>(user)->product->StartBandListen(frequency, gainDb);
  };
  hooks.stopListen = [](void* user) { static_cast<Context*>(user)->product->StopBandListen(); };
  int frames[kBands];
  for (int b = 0; b < kBands; ++b) frames[b] = p.bandControls[b].frame;
  hooks.bandFrames = frames;
  hooks.linked = p.mirror.linkEq != 0;
  return DispatchEqDisplayGesture(*p.scope, *p.editor, p.bandEditor, kBands, hooks);
}

// The display's pre-paint callback: the analysers' pending frames and curves, then the arrays
// the display reads.
template <class P>
void EqScopePrePaint(void* plugin, IGraphics*) {
  P* self = static_cast<P*>(plugin);
  {
    IScopedLock lock(&self->instanceLock);
    for (CSpectrumAnalyser* analyser : {&self->preAnalyser, &self->postAnalyser}) {
      analyser->ProcessPending();
      analyser->ComputeCurves();
    }
  }
  self->LinkScopeToAnalysers();
}

// The display's response callback, from the filters copied for the paint.
template <class P>
double EqScopeResponse(void* plugin, double frequency, int channel, int band) {
  const P* self = static_cast<const P*>(plugin);
  constexpr int kBands = P::kDisplayBands;
  const CEqBandFilter* filters[kBands];
  for (int b = 0; b < kBands; ++b) filters[b] = &self->paintedFilters[b];
  const auto& s = self->paintedBands;
  const EqBandSet set{kBands, s.active, s.solo, s.channelMode, filters};
  return SumBandResponsesDb(set, self->paintedRate, frequency, channel, band);
}

// The editor timer's part that both run last: the view and greying, the display's options and
// the meters that parameter changes asked for or the audio thread handed over, and a redraw of
// the display when either came.
template <class P>
void RefreshEqEditor(P& p) {
  if (p.editorViewDue.exchange(false)) {
    IScopedLock lock(&p.instanceLock);
    p.RefreshDisplayControls();
  }
  if (p.scopeSettingsDue.exchange(false)) p.ApplyScopeSettings();
  const bool audio = p.meterHandover.Fetch();
  if (p.displayUpdateDue.exchange(false) || audio) {
    p.UpdateMeterDisplays();
    if (p.scope) p.scope->needsRedraw = true;
  }
}
