#pragma once
// The channel strip's de-esser: a compressor core on the band-filtered detector moves the gain of
// a dynamic shelf or bell; listen modes output what the band removes or the band itself.
#include <cstdint>

#include "dsp/channelstrip/CCompressorCore.h"
#include "dsp/channelstrip/CStripEqBand.h"
#include "framework/dsp/CBiquad.h"

struct CStripDeesser {
  enum Type : int32_t { kLowShelf = 0, kBell = 1, kHighShelf = 2 };
  enum Listen : int32_t { kNormal = 0, kDelta = 1, kBand = 2 };

  CCompressorCore core;
  CBiquad detectorA[2], detectorB[2], listenA[2], listenB[2];
  CStripEqBand bandA, bandB, staticA, staticB;
  double sampleRate = 48000;
  double gainDb = 0, gainFactor = 1;
  int32_t type = kHighShelf;
  double outputGain = 1;
  double outA = 0, outB = 0;

  void Init(double fs) noexcept;
  void Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, double rangeDb, int32_t type,
             double frequency, double q, double gainDb, double outputDb) noexcept;
  // Every filter's history and the detector at rest; the settings stay.
  void Clear() noexcept;
  // Linked stereo. filterDetector runs the detector through the band's sections first.
  void Process(double a, double b, double detA, double detB, int32_t listenMode, bool filterDetector) noexcept;
  // One channel (a placed signal); returns the output.
  double ProcessMono(double a, double detA, int32_t listenMode, bool filterDetector) noexcept;

private:
  double Listen(double k, double dry, double processed, CBiquad (&listen)[2], int32_t mode) noexcept;
};
