#pragma once
// Gain computer of the FET compressor: an envelope of the level above the threshold in dB with
// attack and release, a ratio of 1 to 50, and at 50 a limit mode whose effective ratio rises from
// 12 towards 16 with each overshoot jump of more than 5 dB. Above the threshold the settled curve
// rises by 1 / (1 + kOverScale (ratio - 1)) dB per dB (see Share).
#include <cstdint>

struct CFetCompressorCore {
  static constexpr double kOverScale = 2.08136898;  // detector dB per dB of level above the threshold

  // The part of the envelope a ratio takes off.
  static double Share(double ratio) noexcept { return (ratio - 1) / (1 + kOverScale * (ratio - 1)); }

  double ratio = 1, effectiveRatio = 1;
  double envelope = 0;  // dB above the threshold
  double fastCoefficient = 0, slowCoefficient = 0;
  double attackCoefficient = 0, releaseCoefficient = 0;
  int32_t limitMode = 0;
  double threshold = 1, makeUp = 1;
  double program = 0, smoothedProgram = 0;
  double gain = 1;
  double autoReleaseLevel = 0;
  int32_t autoRelease = 0;
  double sampleRate = 48000;
  double outA = 0, outB = 0;

  void Setup(double thresholdDb, double ratio, double makeUpDb, double attackMs, double releaseMs,
             int32_t autoRelease, double fs) noexcept;
  void Process(double a, double b, double detA, double detB, double mixPercent) noexcept;
  // Back at rest: no envelope or program level, unity gain; the settings stay.
  void Clear() noexcept {
    envelope = program = smoothedProgram = autoReleaseLevel = 0;
    gain = 1;
    outA = outB = 0;
  }
};
