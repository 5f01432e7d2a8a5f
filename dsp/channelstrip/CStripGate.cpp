/*
 * Turns the gate's dB and millisecond settings into linear gains and one-pole coefficients, at the
 * sample rate set beforehand.
 */
#include "dsp/channelstrip/CStripGate.h"

#include "dsp/channelstrip/StripMath.h"

void CStripGate::Setup(double thresholdDb, double attackMs, double holdMs, double releaseMs, double rangeDb,
                       double mode) noexcept {
  threshold = strip::DbToGain(thresholdDb);
  expander = mode == 1.0;
  rangeGain = !expander && rangeDb < -71.9 ? 0.0 : strip::DbToGain(rangeDb);
  attackCoefficient = strip::OnePole(attackMs, sampleRate);
  releaseCoefficient = strip::OnePole(releaseMs, sampleRate);
  // The hold time sets the envelope's decay rate; nothing counts samples.
  envelopeCoefficient = strip::OnePole(holdMs, sampleRate);
}
