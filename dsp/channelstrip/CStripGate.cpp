#include "dsp/channelstrip/CStripGate.h"

#include <algorithm>
#include <cmath>

#include "dsp/channelstrip/StripMath.h"

void CStripGate::Setup(double thresholdDb, double attackMs, double holdMs, double releaseMs, double rangeDb,
                       double mode) noexcept {
  threshold = strip::DbToGain(thresholdDb);
  expander = mode == 1.0;
  rangeGain = !expander && rangeDb < -71.9 ? 0.0 : strip::DbToGain(rangeDb);
  attackCoefficient = strip::OnePole(attackMs, sampleRate);
  releaseCoefficient = strip::OnePole(releaseMs, sampleRate);
  envelopeCoefficient = strip::OnePole(holdMs, sampleRate);
}

void CStripGate::Process(double a, double b, double detA, double detB) noexcept {
  const double d = std::max(std::abs(detA), std::abs(detB));
  envelope = d >= envelope ? d : d + (envelope - d) * envelopeCoefficient;
  double target = 1;
  closed = !(envelope > threshold);
  if (closed) target = expander ? std::max(envelope / threshold, rangeGain) : rangeGain;
  gain = target + (gain - target) * (target < gain ? releaseCoefficient : attackCoefficient);
  outA = gain * a;
  outB = gain * b;
}
