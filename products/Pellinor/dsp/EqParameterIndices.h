#pragma once
// Where a twelve-band equaliser (Pellinor, Orrisan) keeps the parameters both products have, for
// the parameter changes written once over both (EqProductParts.h).
#include "products/Pellinor/dsp/EqEngine.h"

// A product's own indices of the runs that both products declare in the same order; what lies
// between the runs is each product's own. FromRuns checks that each run ends where the product's
// names say.
struct EqParameterRuns {
  int osMode;  // "OS Mode", "AB", "Filter Mode", then the bands
  int filterActive, filterSolo, filterParams;
  // "FScale" to "EQ Scale", the five curve switches, "Smooth Spectrum Curve" to "Show Max", "HiRes
  // Analyzer" (the products' own), "Frequency Tracking" and "Spectrogram Mode".
  int fScale, showCurveAll, showCurveSide, hiResAnalyzer, spectrogramMode;
  int predictivePostSpectrum;
  int mainMeterMode, toggleTooltips;  // the main meters' mode and channels, "Fennick Lite Mode", then this
};

// Not constexpr: a FromRuns that reaches it does not compile.
void EqParameterRunsDisagreeWithTheirNames();

struct EqParameterIndices {
  int osMode, ab, filterMode;
  int filterActive;  // the first band's first parameter; the bands' blocks of kBandFields follow
  int fScale, fOffset, gScale, dbOffset, spectrumSlope, preFilterSpectrum, postFilterSpectrum, hold, analyzerMode,
      phase, outputGain, showReference, refAgv, analyzerShowGrid, analyzerSpeed, showAddEqCurves, showMusicalNote,
      eqCheatSheet, largeScope, linkEq, eqScale, smoothSpectrumCurve, showOnlySelectedCurve, showMax,
      frequencyTracking, spectrogramMode;
  int predictivePostSpectrum;
  int mainMeterMode, mainMeterChannelMode, fennickLiteMode, toggleTooltips;

  static consteval EqParameterIndices FromRuns(const EqParameterRuns& r) {
    EqParameterIndices i{};
    i.osMode = r.osMode;
    i.ab = r.osMode + 1;
    i.filterMode = r.osMode + 2;
    i.filterActive = r.osMode + 3;
    int* const view[] = {&i.fScale,          &i.fOffset,           &i.gScale,           &i.dbOffset,
                         &i.spectrumSlope,   &i.preFilterSpectrum, &i.postFilterSpectrum, &i.hold,
                         &i.analyzerMode,    &i.phase,             &i.outputGain,        &i.showReference,
                         &i.refAgv,          &i.analyzerShowGrid,  &i.analyzerSpeed,     &i.showAddEqCurves,
                         &i.showMusicalNote, &i.eqCheatSheet,      &i.largeScope,        &i.linkEq,
                         &i.eqScale};
    int next = r.fScale;
    for (int* index : view) *index = next++;
    const int curves = next;
    next += 5;
    i.smoothSpectrumCurve = next++;
    i.showOnlySelectedCurve = next++;
    i.showMax = next++;
    const int hiRes = next++;
    i.frequencyTracking = next++;
    i.spectrogramMode = next;
    i.predictivePostSpectrum = r.predictivePostSpectrum;
    i.mainMeterMode = r.mainMeterMode;
    i.mainMeterChannelMode = r.mainMeterMode + 1;
    i.fennickLiteMode = r.mainMeterMode + 2;
    i.toggleTooltips = r.mainMeterMode + 3;
    if (i.filterActive != r.filterActive || r.filterParams != kBandFields || r.filterSolo - r.filterActive != kBandSolo ||
        curves != r.showCurveAll || curves + 4 != r.showCurveSide || hiRes != r.hiResAnalyzer ||
        i.spectrogramMode != r.spectrogramMode || i.toggleTooltips != r.toggleTooltips)
      EqParameterRunsDisagreeWithTheirNames();
    return i;
  }
};
