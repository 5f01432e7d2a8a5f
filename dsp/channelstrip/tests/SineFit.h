#pragma once
// Gain of a running filter at one frequency: a least-squares fit of the settled output to the
// sine and cosine of the tone.
#include <cmath>
#include <numbers>

namespace strip_test {

constexpr double kFs = 48000.0;

template <class Step>
double SineGainDb(Step&& step, double f, double fs = kFs, int settle = 16000, int measure = 8000) {
  const double w = 2 * std::numbers::pi * f / fs;
  double ss = 0, sc = 0, cc = 0, ys = 0, yc = 0;
  for (int n = 0; n < settle + measure; ++n) {
    const double sn = std::sin(w * n), cn = std::cos(w * n);
    const double y = step(sn);
    if (n < settle) continue;
    ss += sn * sn;
    sc += sn * cn;
    cc += cn * cn;
    ys += y * sn;
    yc += y * cn;
  }
  const double det = ss * cc - sc * sc;
  return 20 * std::log10(std::hypot((ys * cc - yc * sc) / det, (yc * ss - ys * sc) / det));
}

inline double Db(double linear) { return 20 * std::log10(linear); }

}  // namespace strip_test
