#pragma once
// The analyser and view settings of a twelve-band equaliser (its display, analysers, meters and
// loudness match), one member per parameter, kept equal to the parameters by the product's
// parameter changes (whole numbers for enumerations). The initial values are the declared
// defaults.

struct EqViewSettings {
  double fScale = 100.0;
  double fOffset = 30.0;
  double gScale = 100.0;
  double dbOffset = 0.0;
  double spectrumSlope = 0.0;
  int preFilterSpectrum = 1;
  int postFilterSpectrum = 1;
  int hold = 0;
  int analyzerMode = 0;
  int phase = 0;
  double outputGain = 0.0;
  int showReference = 0;
  double refAgv = 0.0;
  int analyzerShowGrid = 1;
  int analyzerSpeed = 1000;
  int showAddEqCurves = 1;
  int showMusicalNote = 0;
  int eqCheatSheet = 0;
  int largeScope = 0;
  int linkEq = 1;
  double eqScale = 100.0;
  int showCurve[5] = {1, 0, 0, 0, 0};  // all, left, right, mid, side
  int smoothSpectrumCurve = 0;
  int showOnlySelectedCurve = 0;
  int showMax = 0;
  int hiResAnalyzer = 0;
  int frequencyTracking = 0;
  int spectrogramMode = 0;
  int predictivePostSpectrum = 0;
  int mainMeterMode = 0;
  int mainMeterChannelMode = 0;
  int fennickLiteMode = 0;
  int toggleTooltips = 1;
};
