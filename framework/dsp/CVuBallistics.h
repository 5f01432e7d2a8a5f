#pragma once
// VU needle dynamics: two cascaded one-pole stages on the rectified stereo average, the second
// fed back into the first, so that the needle overshoots slightly like a moving coil.
#include <cmath>

struct CVuBallistics {
  double s1 = 0, s2 = 0;
  double output = 0;   // s2, never negative
  double maximum = 0;  // of the output since set-up
  double peak = 0;     // largest |input| since set-up
  double k = 0;        // smoothing coefficient
  double readoutFactor = 2.356194490192345;  // 3 pi / 4: output times this reads a sine's peak
  double referenceGain = 1;
  double dbFactor = 8.685889638065037;  // 20 / ln 10
  // The two stages' step as each new state from the clamped old ones and the input x + 1e-15:
  // n1 = a11 s1 + a12 s2 + k x, n2 = a21 s1 + a22 s2 + k^2 x (from Setup's k).
  double a11 = 1, a12 = 0, a21 = 0, a22 = 1, k2 = 0;

  // t in seconds, reference in dB (144 or more mutes the reference gain).
  void Setup(double t, double referenceDb, double fs) noexcept;
  // The needle back at rest, its maximum and peak forgotten; the calibration stays.
  void Clear() noexcept { s1 = s2 = output = maximum = peak = 0; }
  void Process(double left, double right) noexcept;
  // The calibrated level: output x 3 pi / 4 x reference gain.
  double Level() const noexcept { return output * readoutFactor * referenceGain; }
};

inline void CVuBallistics::Process(double left, double right) noexcept {
  // fabs rather than a comparison: the sign of audio is no pattern a branch could learn.
  const double al = std::fabs(left), ar = std::fabs(right);
  if (al > peak) peak = al;
  if (ar > peak) peak = ar;
  const double x = (al + ar) / 2 + 1e-15;
  // The first stage n1 = s1 + k (x - s2 / 2.01 - s1) and the second n2 = s2 + k (n1 - s2), both
  // written out from the old states, so that neither waits on the other (nor on a division).
  const double n1 = (a11 * s1 + a12 * s2) + k * x;
  const double n2 = (a21 * s1 + a22 * s2) + k2 * x;
  s1 = n1 > 0 ? n1 : 0;
  s2 = n2 > 0 ? n2 : 0;
  output = s2;
  if (s2 > maximum) maximum = s2;
}
