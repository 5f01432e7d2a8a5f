/*
 * Adds even and odd harmonics to a sample while their amounts wander. Process glides two random
 * drifts, subtracts them from the owner's percentages and passes the result to Shape, which runs
 * the curve in stages and adds its filtered output to the input. Setup zeroes the owner's
 * settings, so they are written after it. Shape with dcFilter set shares its filter history with
 * Process.
 */
#include "dsp/channelstrip/CStripSaturator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/os/Random.h"

namespace {

constexpr double kPi = std::numbers::pi;

double Tanh(double y) { return 2 / (std::exp(-2 * y) + 1) - 1; }

// The even terms are ratios that are 0/0 at x = 0; their identities are finite everywhere:
// sin(x) / sin(2x) = 1 / (2 cos x) and tanh(a) / tanh(2a) = (1 + tanh(a)^2) / 2.

}  // namespace

double SaturationCurve(double x, double even, double odd, int32_t mode) noexcept {
  if (mode == 0) return odd * x * x * x + even * x * x;
  x += 1e-8;
  // The odd terms here and in mode 2 vanish at 0 and +-1, but for the 1e-8 offset: sin(pi / 2) - 1
  // = 0.
  if (mode == 1) return (1 / (2 * std::cos(x)) - 0.5) * even + (std::sin(kPi * x / 2) - x) * odd;
  if (mode == 2) {
    const double t = Tanh(kPi * x / 2);
    return (t * t / 2) * even + (t / Tanh(kPi / 2) - x) * odd;
  }
  return 0;
}

void CStripSaturator::DrawTargets() noexcept {
  evenTarget = platform::Random() / double(platform::CrtRandom::kMax);
  oddTarget = platform::Random() / double(platform::CrtRandom::kMax);
}

void CStripSaturator::Setup(double fs) noexcept {
  sampleRate = fs;
  Clear();
  // One-pole smoothing with a corner at 1 / 0.4 = 2.5 Hz turns the jumps between targets into
  // glides.
  const double k = std::exp(-2 * kPi / (0.4 * fs));
  for (Drift* d : {&evenDrift, &oddDrift}) *d = Drift{k, 1 - k, 0, 0.01, false};
  period = std::max(int32_t(0.2 * fs), 1);
  counter = 0;
  DrawTargets();
  fluctuation = evenPercent = oddPercent = 0;
  mode = 0;
  stages = 1;
}

double CStripSaturator::Process(double x) noexcept {
  if (++counter >= period) {
    counter = 0;
    DrawTargets();
  }
  for (auto [d, target] : {std::pair{&evenDrift, evenTarget}, std::pair{&oddDrift, oddTarget}}) {
    d->value = target * d->oneMinusK + d->value * d->k;
    d->moving = std::abs(d->value - target) >= d->threshold;
  }
  const double f = fluctuation / 100;
  // Drift only lowers an amount: 50 % with fluctuation 20 and drift 0.5 gives 0.5 - 0.2 x 0.5 =
  // 0.4.
  const double even = std::max(evenPercent / 100 - f * evenDrift.value, 0.0);
  const double odd = std::max(oddPercent / 100 - f * oddDrift.value, 0.0);
  return Shape(x, even, odd, mode, stages, true);
}

double CStripSaturator::Shape(double x, double even, double odd, int32_t m, int32_t n, bool dcFilter) noexcept {
  // With both amounts at zero the sample passes unclamped and the DC history stands still.
  if (even <= 0 && odd <= 0) return x;
  x = std::clamp(x, -1.0, 1.0);
  double h = SaturationCurve(x, even, odd, m);
  // The warm curve has a pole at +-pi/2: an unbounded stage input would reach it and leave the
  // DC filters infinite for good.
  for (int s = 1; s < std::min(n, 5); ++s) h = SaturationCurve(std::clamp(h + x, -1.0, 1.0), even, odd, m);
  double y;
  if (dcFilter) {
    // Only the curve's part h is filtered; x joins afterwards, undelayed.
    dc1 = kDcCoefficient * dc1 + (1 - kDcCoefficient) * h;
    const double d = h - dc1;
    const double s1 = (d + previousD) / 2;
    const double s2 = (s1 + previousS1) / 2;
    const double s3 = (s2 + previousS2) / 2;
    previousD = d;
    previousS1 = s1;
    previousS2 = s2;
    dc2 = kDcCoefficient * dc2 + (1 - kDcCoefficient) * s3;
    y = x + s3 - dc2;
  } else {
    y = x + h;
  }
  return std::clamp(y, -1.0, 1.0);
}
