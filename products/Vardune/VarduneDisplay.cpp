// Vardune's EQ display: made by the editor layout in the dynamic form, wired to what the editor
// was handed (the bands and settings of the parameter changes, the meters and live curves of the
// audio thread) and to the analysers, and kept up on the editor's tick.
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/scope/AnalyserSource.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Vardune/Vardune.h"

using namespace vardune;

IScope* Vardune::MakeDisplay(const IBounds& bounds) {
  IScope* scope = new IScope(this, bounds, kCommandDisplay, kLowestDisplayFrequency, kHighestDisplayFrequency,
                             displaySettings.Current().rate);
  scope->UseDynamicBandForm();
  VarduneBands& b = shownBands;
  scope->SetBandData(kBands, b.active, b.type, b.makeup, b.frequency, b.q, b.channelMode, nullptr, b.solo);
  scope->SetDynamicBandData(dial.detectorDb, dial.thresholdDb, dial.gainDb, dial.heldGainDb);
  scope->typeParam = BandParam(0, kType);
  scope->channelParam = BandParam(0, kChMode);
  scope->SetPrePaintCallback(&Vardune::DisplayPrePaint, this);
  scope->SetCurveCallbacks(&Vardune::BandResponseCallback, &Vardune::BeginCurveRead, &Vardune::EndCurveRead, this);
  AttachDisplay(scope);
  ShowDisplaySettings();
  return scope;
}

void Vardune::SetScopeDbOffset(IScope* scope, double db) noexcept {
  if (scope) scope->SetLevelOffset(db);
}

void Vardune::ShowDisplaySettings() {
  const DisplaySettings& settings = displaySettings.Current();
  shownBands = settings.bands;
  for (int b = 0; b < kBands; ++b) dial.thresholdDb[b] = shownBands.threshold[b];
  if (!display) return;
  IScope& s = *display;
  const VarduneMirrors& m = settings.view;
  s.sampleRate = settings.rate;
  s.bandDisplay = m.ab;
  s.showSourceA = m.preFilterSpectrum;
  s.showSideChain = m.sidechainSpectrum;
  // The predictive view draws the spectrum before the bands with their curve added in its place.
  const bool predictive = m.predictivePostSpectrum && !listenOn;
  s.replaceBWithEq = predictive;
  s.showSourceB = predictive ? m.preFilterSpectrum : m.postFilterSpectrum;
  s.differenceDisplay = m.deltaSpectrum && !listenOn;
  s.bandCurvesShown = m.showPreFilterCurves;
  for (int k = 0; k < 5; ++k) s.channelCurveShown[k] = m.showCurve[k];
  s.gridShown = m.analyzerShowGrid;
  s.noteReadout = m.showMusicalNote;
  s.cheatSheetIndex = m.eqCheatSheet;
  s.peakReadoutMode = m.frequencyTracking;
  s.colourStripMode = m.spectrogramMode;
  s.sourceChannel[0] = uint8_t(m.showMax);
  s.sourceChannel[1] = uint8_t(m.live);
  s.sourceChannel[2] = uint8_t(m.averaging);
  s.spectrumTilt = m.slope;
  s.analyserMode = m.smoothSpectrumCurve ? 0 : 1;
  bandEditor.ShowView();
  SetScopeDbOffset(display, m.dbOffset);
  s.UpdateBandHandles();
  s.needsRedraw = true;
}

void Vardune::ShowBandMeters() {
  const MeterReadings& readings = meterHandover.Current();
  const BandDisplay& curves = bandDisplay.Current();
  for (int b = 0; b < kBands; ++b) {
    const BandMeterView view = MakeBandMeterView(readings.band[b], curves.band[b].threshold, curves.ab, curves.grMeterMode);
    dial.detectorDb[b] = view.levelDb;
    dial.gainDb[b] = view.dialGainDb;
    dial.heldGainDb[b] = view.dialHeldGainDb;
  }
  // The live curves and the dial move with the audio.
  if (display) display->needsRedraw = true;
}

void Vardune::DisplayPrePaint(void* plugin, IGraphics*) {
  Vardune& self = *static_cast<Vardune*>(plugin);
  IScope* scope = self.display;
  if (!scope) return;
  // The spectra are made and linked under the lock that a set-up for another rate holds.
  IScopedLock lock(&self.instanceLock);
  const VarduneMirrors& m = self.mirror;
  struct Feed {
    CSpectrumAnalyser& analyser;
    ScopeSource& source;
    int shown;
  } feeds[] = {{self.preAnalyser, scope->sourceA, m.preFilterSpectrum || m.predictivePostSpectrum},
               {self.sideChainAnalyser, scope->sideChain, m.sidechainSpectrum},
               {self.postAnalyser, scope->sourceB, m.postFilterSpectrum}};
  for (Feed& f : feeds) {
    if (f.shown && !m.hold) {
      f.analyser.ProcessPending();
      f.analyser.ComputeCurves();
    }
  }
  self.LinkDisplayToAnalysers();
}

void Vardune::LinkDisplayToAnalysers() noexcept {
  if (!display) return;
  LinkAnalyserSource(display->sourceA, preAnalyser);
  LinkAnalyserSource(display->sideChain, sideChainAnalyser);
  LinkAnalyserSource(display->sourceB, postAnalyser);
}

void Vardune::ReshapeAnalysers() {
  int bins = 0;
  double rate = 0.0;
  {
    IScopedLock lock(&instanceLock);
    bins = AnalyserBins();
    rate = processingRate;
    if (preAnalyser.bins == bins && sideChainAnalyser.bins == bins && postAnalyser.bins == bins) return;
  }
  // Freed after the lock is left, as the ones they replace.
  CSpectrumAnalyser built[3];
  for (CSpectrumAnalyser& analyser : built)
    analyser.enabled = analyser.Setup(bins, 4, 2, 2, kAnalyserDelayCapacity, rate);
  IScopedLock lock(&instanceLock);
  // Changed again meanwhile: the next tick builds for what it is then.
  if (bins != AnalyserBins() || rate != processingRate) {
    analyserShapeDue = true;
    return;
  }
  preAnalyser.Swap(built[0]);
  sideChainAnalyser.Swap(built[1]);
  postAnalyser.Swap(built[2]);
  ApplyAnalyserDecay();
  ApplyAnalyserDelay();
  LinkDisplayToAnalysers();
}
