#pragma once
// Gate and downward expander of the channel strip, linked over two channels: a peak envelope
// with hold decay opens the gain when it rises above the threshold.
#include <algorithm>
#include <cmath>
#include <cstdint>

struct CStripGate {
  double sampleRate = 48000;
  double gain = 1;
  double envelope = 0;
  bool closed = false;
  double threshold = 1;  // linear
  double attackCoefficient = 0, envelopeCoefficient = 0, releaseCoefficient = 0;
  double rangeGain = 0;  // linear
  int32_t expander = 0;
  double outA = 0, outB = 0;

  // mode 0 gate, 1 expander. A gate range below -71.9 dB closes to silence.
  void Setup(double thresholdDb, double attackMs, double holdMs, double releaseMs, double rangeDb,
             double mode) noexcept;
  void Process(double a, double b, double detA, double detB) noexcept;
  // Open and at rest, the settings kept.
  void Clear() noexcept {
    gain = 1;
    envelope = 0;
    closed = false;
    outA = outB = 0;
  }
};

inline void CStripGate::Process(double a, double b, double detA, double detB) noexcept {
  const double d = std::max(std::abs(detA), std::abs(detB));
  envelope = d >= envelope ? d : d + (envelope - d) * envelopeCoefficient;
  double target = 1;
  closed = !(envelope > threshold);
  if (closed) target = expander ? std::max(envelope / threshold, rangeGain) : rangeGain;
  gain = target + (gain - target) * (target < gain ? releaseCoefficient : attackCoefficient);
  outA = gain * a;
  outB = gain * b;
}
