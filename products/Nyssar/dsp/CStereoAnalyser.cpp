/*
 * Each frame updates smoothed channel powers and adds to the sums of balance and sign agreement;
 * the end of a period turns these into the values the meter shows. Setup must run first, as it
 * derives the period and the smoothing from the rate.
 */
#include "products/Nyssar/dsp/CStereoAnalyser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void CStereoAnalyser::Setup(double rate) noexcept {
  period = std::max(1, int(rate * 0.03125));
  balanceSum = agreement = 0;
  count = 0;
  meanSquare[0] = meanSquare[1] = 0;
  coefficient = std::pow(10.0, -1.0 / (rate * 0.1));
  zeroThreshold = std::pow(10.0, -7.2);
  ratio = averageBalance = 0;
  correlation = 1;
  angle = BalanceAngle();
}

void CStereoAnalyser::Process(double left, double right) noexcept {
  const double x[2] = {left, right};
  double rms[2];
  for (int c = 0; c < 2; ++c) {
    const double power = x[c] * x[c];
    meanSquare[c] = (meanSquare[c] - power) * coefficient + power;
    rms[c] = std::sqrt(meanSquare[c]);
  }
  constexpr double kSilent = 1e-7;
  // The silence test avoids 0 / 0. Dividing by the louder channel keeps the result within -1 to 1:
  // levels 0.5 and 1 give 0.5.
  const double balance = rms[0] < kSilent && rms[1] < kSilent ? 0.0
                         : rms[1] >= rms[0]                   ? 1 - rms[0] / rms[1]
                                                              : rms[1] / rms[0] - 1;
  balanceSum += balance;
  auto sign = [this](double v) { return std::fabs(v) < zeroThreshold ? 0 : v > 0 ? 1 : -1; };
  const int l = sign(left), r = sign(right);
  if (l != 0 && r != 0) agreement += l == r ? 1 : -1;
  if (++count > period) EndPeriod();
}

void CStereoAnalyser::EndPeriod() noexcept {
  // Agreement 750 over 1500 frames gives ratio 0.25 and correlation about 0.71.
  ratio = (1 - agreement / count) * 0.5;
  averageBalance = balanceSum / count;
  agreement = balanceSum = 0;
  count = 0;
  // Once a period, so that the frames in between cost no transcendental function.
  correlation = std::sin((1 - 2 * ratio) * std::numbers::pi / 2);
  // Comes after the correlation, whose sign BalanceAngle reads.
  angle = BalanceAngle();
}

double CStereoAnalyser::BalanceAngle() const noexcept {
  const double b = averageBalance;
  const double d = std::pow(std::fabs(b), 1.296) * (b > 0 ? 1 : b < 0 ? -1 : 0) * 45;
  // A lean of 18 degrees becomes 72; zero balance gives -90.
  if (correlation < 0) return d > 0 ? 90 - d : -90 - d;
  return d;
}
