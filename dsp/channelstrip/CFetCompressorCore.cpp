#include "dsp/channelstrip/CFetCompressorCore.h"

#include <algorithm>
#include <cmath>

#include "dsp/channelstrip/StripMath.h"

void CFetCompressorCore::Setup(double thresholdDb, double r, double makeUpDb, double attackMs, double releaseMs,
                               int32_t autoRel, double fs) noexcept {
  sampleRate = fs;
  threshold = strip::DbToGain(thresholdDb);
  ratio = std::clamp(r, 1.0, 50.0);
  limitMode = ratio == 50;
  makeUp = strip::DbToGain(makeUpDb);
  attackCoefficient = strip::OnePole(attackMs, fs);
  releaseCoefficient = strip::OnePole(releaseMs, fs);
  fastCoefficient = std::exp(-1 / (fs * 1e-5));
  slowCoefficient = std::exp(-1 / (fs * 0.5));
  autoRelease = autoRel;
}

void CFetCompressorCore::Process(double a, double b, double detA, double detB, double mix) noexcept {
  const double level = std::max(std::max(std::abs(detA), std::abs(detB)), 1e-15);
  const double over = std::max(kOverScale * 20 * std::log10(level / threshold), 0.0);
  if (over - envelope > 5) program = 4;
  if (over > envelope) {
    envelope = over + (envelope - over) * attackCoefficient;
    smoothedProgram = program + (smoothedProgram - program) * fastCoefficient;
  } else {
    envelope = over + (envelope - over) * releaseCoefficient;
    smoothedProgram = program + (smoothedProgram - program) * slowCoefficient;
  }
  program = smoothedProgram;
  effectiveRatio = limitMode ? smoothedProgram + 12 : ratio;
  // The detector reads kOverScale dB per dB over the threshold, so the curve's slope above it is
  // 1 - kOverScale (1 - 1 / ratio), which falls below 0 above a ratio of 1.93: a louder input
  // would leave quieter. The share taken off is held at 1 / kOverScale there, an infinite ratio.
  const double share = std::min((effectiveRatio - 1) / effectiveRatio, kMaxShare);
  const double gainDb = -share * envelope;
  gain = std::pow(10.0, gainDb / 20);
  if (autoRelease) {
    autoReleaseLevel = std::abs(gainDb) + (autoReleaseLevel - std::abs(gainDb)) * slowCoefficient;
    releaseCoefficient = std::exp(-1 / (std::max(autoReleaseLevel, 1e-9) / 100 * sampleRate));
  }
  const double m = mix / 100;
  outA = gain * a * makeUp * m + (1 - m) * a;
  outB = gain * b * makeUp * m + (1 - m) * b;
}
