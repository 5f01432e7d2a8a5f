#pragma once
// The peak-programme meter's rectifier and integrators: the rectified mean of a pair charges two
// integrators while it lies above them, one with a 5 ms time constant, one with about 1.16 ms,
// and both fall back with a time constant of one second (8.7 dB a second). Their sum, scaled,
// reads a steady sine by its peak; a 10 ms burst reads about 2 dB below it and a 5 ms one about
// 4 dB, the dynamic response of the BBC programme meter (IEC 60268-10 type IIa).
#include <cmath>

struct CPpmIntegrator {
  double stateA = 0, stateB = 0;
  double output = 0;            // stateA + stateB, never negative
  double maximum = 0;           // of the output since the last clear
  double riseA = 0, riseB = 0;  // the integrators' charging gains per sample
  double decay = 1;             // both integrators' factor per sample
  double outputScale = 0.5141;  // output times this reads a sine's peak

  // The gains for the rate (200 / fs, 860 / fs and 1 - 1 / fs), then Clear.
  void Setup(double fs) noexcept;
  void Clear() noexcept { stateA = stateB = output = maximum = 0; }
  void Process(double first, double second) noexcept;
  // The calibrated reading: the output times the scale.
  double Level() const noexcept { return outputScale * output; }
};

inline void CPpmIntegrator::Process(double first, double second) noexcept {
  const double x = (std::fabs(first) + std::fabs(second)) / 2;
  double a = stateA * decay;
  if (x > a) a += (x - a) * riseA;
  double b = stateB * decay;
  if (x > b) b += (x - b) * riseB;
  const double sum = a + b;
  output = sum > 0 ? sum : 0;
  // The offsets keep both states off the subnormal range in silence.
  stateA = a + 1e-15;
  stateB = b + 1e-15;
  if (output > maximum) maximum = output;
}
