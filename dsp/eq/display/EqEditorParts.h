#pragma once
// What the twelve-band equalisers' editors (Pellinor, Orrisan) do the same way around their EQ
// display, written once over the members both products have: the display's gestures with their
// solo and listen hooks, the pre-paint step that brings the analysers up to date, and the band
// responses the display draws from the filters copied for the paint.
//
// The product P has: editor, scope, bandEditor, bands (solo), mirror (filterMode, linkEq),
// bandControls[] (frame), SoloExclusively(band), StartBandListen, StopBandListen, instanceLock,
// preAnalyser, postAnalyser, LinkScopeToAnalysers(), and paintedFilters, paintedBands and
// paintedRate, which LinkScopeToAnalysers fills.
#include "dsp/eq/display/EqBandEditor.h"
#include "dsp/eq/display/EqDisplayGestures.h"
#include "framework/core/IScopedLock.h"
#include "framework/dsp/CEqBandFilter.h"
#include "framework/dsp/CSpectrumAnalyser.h"
#include "framework/dsp/EqBandResponses.h"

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
