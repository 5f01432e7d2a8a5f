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
  // The detector reads kOverScale dB per dB over the threshold. Taking (r - 1) / r of that off
  // would give a slope of 1 - kOverScale (1 - 1 / r), below 0 from a ratio of 1.93 on (a louder
  // input leaving quieter); Share gives a slope of 1 / (1 + kOverScale (r - 1)) instead, the same
  // near 1:1 and falling towards 0 with the ratio, so that every ratio sounds apart and the
  // output never falls as the input rises.
  const double gainDb = -Share(effectiveRatio) * envelope;
  gain = std::pow(10.0, gainDb / 20);
  if (autoRelease) {
    autoReleaseLevel = std::abs(gainDb) + (autoReleaseLevel - std::abs(gainDb)) * slowCoefficient;
    releaseCoefficient = std::exp(-1 / (std::max(autoReleaseLevel, 1e-9) / 100 * sampleRate));
  }
  const double m = mix / 100;
  outA = gain * a * makeUp * m + (1 - m) * a;
  outB = gain * b * makeUp * m + (1 - m) * b;
}
