/*
 * Lends the analyser's arrays to a scope source without copying them. A count of 0 keeps readers
 * off arrays that are not there.
 */
#include "framework/graphics/scope/AnalyserSource.h"

void LinkAnalyserSource(ScopeSource& source, const CSpectrumAnalyser& analyser) noexcept {
  // A disabled analyser shows no points, whatever its arrays hold.
  source.pointCount = analyser.enabled && analyser.displayFrequencies ? analyser.displayCount : 0;
  source.pointFrequencies = analyser.displayFrequencies;
  source.pointLevels[0] = analyser.holdCurve;
  source.pointLevels[1] = analyser.liveCurve;
  source.pointLevels[2] = analyser.averageCurve;
  source.binCount = analyser.smoothed ? analyser.bins : 0;
  source.binLevels[0] = analyser.hold;
  source.binLevels[1] = analyser.smoothed;
  source.binLevels[2] = analyser.average;
}
