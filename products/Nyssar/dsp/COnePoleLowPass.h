#pragma once
// The one-pole low pass of the spectral pan and the bass focus: y += k (x - y), k from the corner
// frequency as 1 - exp(-2 pi f / rate). A tiny offset on the way in and out keeps the state out
// of the subnormal range as the input falls silent. Moving the corner keeps the state, so a
// gliding crossover changes the split without emptying the band below it.
#include <cmath>
#include <numbers>

struct COnePoleLowPass {
  static constexpr double kOffset = 1e-24;

  double state = 0.0;
  double coefficient = 0.0;

  static double Coefficient(double hz, double rate) noexcept {
    return 1.0 - std::exp(-2.0 * std::numbers::pi * hz / rate);
  }
  void SetCorner(double hz, double rate) noexcept { coefficient = Coefficient(hz, rate); }
  double Process(double x) noexcept {
    state = state + coefficient * (x + kOffset - state) + kOffset;
    return state;
  }
};
