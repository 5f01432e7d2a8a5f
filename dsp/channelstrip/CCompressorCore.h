#pragma once
// The de-esser's gain computer: a static curve output = threshold (x / threshold)^(1 / ratio)
// above the threshold, one-pole attack and release on the gain, limited by the range, with a
// detector envelope and a held gain for the meters. A ratio below 1 expands upwards.
#include "dsp/channelstrip/GainReductionHold.h"

struct CCompressorCore {
  double unity = 1;
  double exponent = 0;         // 1 / ratio - 1
  double thresholdFactor = 1;  // threshold^(1 - 1 / ratio)
  double gain = 1;
  double lastDetector = 0;
  double sampleRate = 48000;
  double threshold = 1, ratio = 1;
  double attackCoefficient = 0, releaseCoefficient = 0;
  double rangeGain = 0;
  double rangeLow = 0, rangeHigh = 0;  // the smaller and the larger of rangeGain and its inverse
  GainReductionHold gainHold;  // mode 1: the deepest gain
  double detectorEnvelope = 0, detectorPeak = 0;
  double riseCoefficient = 0, fallCoefficient = 0;
  double gainInUse = 1;

  void Init(double fs) noexcept;
  // Times in ms; ends with Reset.
  void Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, double rangeDb) noexcept;
  double ComputeGain(double detector, bool bypass) noexcept;
  // The gain hold and the detector envelope and peak back to rest.
  void Reset() noexcept;
};
