#pragma once
// Gain computer of the VCA and OPTO compressors: the RMS of the larger detector magnitude over a
// window (one sample for VCA, 8 ms for OPTO), a ratio acting on linear amplitude above the
// threshold, and a gain that moves a fixed number of dB per sample.
#include <cstdint>
#include <memory>

struct CRmsCompressorCore {
  double gain = 1, targetGain = 1;
  double ratio = 1, previousRatio = 1;
  double threshold = 1;  // linear
  double attackFactor = 1, releaseFactor = 1;
  double attackStep = 1, inverseRatio = 1;  // 1 / attackFactor and 1 / ratio: the sample step multiplies
  double makeUp = 1;
  std::unique_ptr<double[]> ring;  // squared detector values, one second; allocated at the first set-up
  int32_t capacity = 0;
  double sum = 0;
  int32_t index = 0;
  int32_t window = 0, previousWindow = 0;
  int32_t autoRelease = 0;
  double sampleRate = 48000;
  double autoReleaseLevel = 0, autoReleaseCoefficient = 0;
  double outA = 0, outB = 0;

  // The threshold is held at or below -0.1 dB; at -0.1 dB, or after a ratio below 0.1, the gain
  // resets to 1. Allocates the ring on the first call only.
  void Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, int32_t autoRelease,
             double windowMs, double makeUpDb, double fs) noexcept;
  void Process(double a, double b, double detA, double detB, double mixPercent) noexcept;
  // Back at rest: unity gain, a silent window, no auto-release level; the settings stay.
  void Clear() noexcept;
};
