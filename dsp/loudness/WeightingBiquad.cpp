/*
 * Computes the coefficients of one second-order section from its type, frequency, Q, gain and
 * sample rate. Design clears the section first, then limits the frequency, derives the shared
 * terms and fills b0 to a2 in the branch for the type. a0 is 1 only in the matched branch;
 * elsewhere the set is left undivided by it.
 */
#include "dsp/loudness/WeightingBiquad.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;

// Bandwidth correction of the matched low-pass against the ratio f/fs.
double MatchedCorrection(double r) {
  // The segments meet at their ends, so the correction has no jumps: at r = 0.25 both neighbours
  // give 1.1, and r = 0.3 gives 1.22 - 5 * 0.006 = 1.19.
  if (r <= 0.125) return 1.0;
  if (r <= 0.25) return 1.0 + 0.8 * (r - 0.125);
  if (r <= 0.294) return 1.1 + 2.7272727272727257 * (r - 0.25);
  if (r <= 0.306) return 1.22 - 5.0 * (r - 0.294);
  if (r <= 0.312) return 1.16 - 3.3333333333333335 * (r - 0.306);
  if (r <= 0.375) return 1.14 - 3.8095238095238075 * (r - 0.312);
  if (r <= 0.45) return 0.9 - 1.3333333333333328 * (r - 0.375);
  if (r <= 0.5) return 0.8 - 1.000000000000001 * (r - 0.45);
  return 0.75;
}
}  // namespace

void WeightingBiquad::Design(int type, double f, double q, double gainDb, double fs) noexcept {
  mType = type;
  Clear();
  // Keeps w below pi for a frequency that is too high: 30000 Hz at a rate of 48000 becomes 23999.
  if (f > fs / 2.0) f = fs / 2.0 - 1.0;
  const double w = 2.0 * kPi * f / fs;
  const double cw = std::cos(w);
  const double alpha = std::sin(w) / (2.0 * q);
  // A is the square root of the shelf's linear gain, since the shelves reach A * A: 6 dB gives A =
  // 1.41 and a gain of 2.
  const double A = std::pow(10.0, gainDb / 40.0);
  const double sqrtA2Alpha = 2.0 * std::sqrt(A) * alpha;
  switch (type) {
    case kHighPass:
      b0 = b2 = (1.0 + cw) / 2.0;
      b1 = -(1.0 + cw);
      a0 = 1.0 + alpha;
      a1 = -2.0 * cw;
      a2 = 1.0 - alpha;
      break;
    case kDoubleRateLowPass: {
      // Half of w is the angle of f at twice fs, so these coefficients fit samples at the doubled
      // rate.
      const double wh = w / 2.0;
      const double ch = std::cos(wh);
      const double ah = std::sin(wh) / (2.0 * q);
      b0 = b2 = (1.0 - ch) / 2.0;
      b1 = 1.0 - ch;
      a0 = 1.0 + ah;
      a1 = -2.0 * ch;
      a2 = 1.0 - ah;
      break;
    }
    case kMatchedLowPass: {
      const double W = std::atan(std::sin(w / 2.0) / q);
      const double delta = 2.0 * W * MatchedCorrection(f / fs);
      const double pd2 = kPi * kPi * delta * delta;
      // H is the gain at fs/2 of an analog resonance centred on w with bandwidth delta.
      const double H = std::sqrt(pd2 / (pd2 + (w * w - kPi * kPi) * (w * w - kPi * kPi)));
      const double J = std::fabs(0.5 - H * H);
      const double Kp = std::fabs(1.0 - H * H);
      const double t = std::tan(w / 2.0);
      const double L = t * t * std::sqrt(Kp);
      const double o1 = std::tan(delta / 2.0) * (std::sqrt(0.5 / J) * L + 1.0);
      const double O = o1 * o1 * J - 2.0 * L * (0.5 - std::sqrt(0.5 * J));
      const double P = 2.0 * L * (1.0 - std::sqrt(Kp));
      const double R2 = std::sqrt((P + O) / 0.5);
      const double R = std::sqrt((O + 0.5 * P) / 0.5);
      const double S = R2 + L + 1.0;
      // The numerator sums to zero, so a constant input dies away, while at fs/2 the gain is
      // exactly H.
      b0 = (H + R) / S;
      b1 = -2.0 * H / S;
      b2 = (H - R) / S;
      a0 = 1.0;
      a1 = -2.0 * (1.0 - L) / S;
      a2 = (1.0 + L - R2) / S;
      break;
    }
    case kLowShelf:
      b0 = A * ((A + 1.0) - (A - 1.0) * cw + sqrtA2Alpha);
      b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * cw);
      b2 = A * ((A + 1.0) - (A - 1.0) * cw - sqrtA2Alpha);
      a0 = (A + 1.0) + (A - 1.0) * cw + sqrtA2Alpha;
      a1 = -2.0 * ((A - 1.0) + (A + 1.0) * cw);
      a2 = (A + 1.0) + (A - 1.0) * cw - sqrtA2Alpha;
      break;
    case kHighShelf:
    case kHighShelfAlt:
      b0 = A * ((A + 1.0) + (A - 1.0) * cw + sqrtA2Alpha);
      b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cw);
      b2 = A * ((A + 1.0) + (A - 1.0) * cw - sqrtA2Alpha);
      a0 = (A + 1.0) - (A - 1.0) * cw + sqrtA2Alpha;
      a1 = 2.0 * ((A - 1.0) - (A + 1.0) * cw);
      a2 = (A + 1.0) - (A - 1.0) * cw - sqrtA2Alpha;
      break;
    // Another type keeps the previous coefficients, though mType has already changed.
    default:
      break;
  }
}
