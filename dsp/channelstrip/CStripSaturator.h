#pragma once
// The channel strip's saturation for one channel: even and odd harmonics from one of three curves
// in one to five stages, their DC removed and smoothed, with amounts that drift slowly at random.
#include <cstdint>

// One stage of the curve: mode 0 clean (polynomial), 1 warm (sines), 2 crisp (tanh); other modes 0.
double SaturationCurve(double x, double even, double odd, int32_t mode) noexcept;

struct CStripSaturator {
  struct Drift {
    double k = 0, oneMinusK = 1, value = 0, threshold = 0.01;
    bool moving = false;
  };

  static constexpr double kDcCoefficient = 0.999;

  double dc1 = 0, dc2 = 0;  // the two DC estimates
  // Previous inputs of the three two-sample averages behind the first DC filter.
  double previousD = 0, previousS1 = 0, previousS2 = 0;
  Drift oddDrift, evenDrift;
  int32_t period = 1, counter = 0;
  double sampleRate = 48000;
  double evenTarget = 0, oddTarget = 0;
  // Written by the owner.
  double fluctuation = 0, evenPercent = 0, oddPercent = 0;
  int32_t mode = 0, stages = 1;

  // Resets the filters and settings and draws the first drift targets from the shared generator.
  void Setup(double fs) noexcept;
  double Process(double x) noexcept;
  // The DC filters' history cleared; the drift and the settings stay.
  void Clear() noexcept { dc1 = dc2 = previousD = previousS1 = previousS2 = 0; }
  // Fixed amounts (fractions). Each stage's input is held inside [-1, 1], where every curve is
  // finite; the output too.
  double Shape(double x, double even, double odd, int32_t mode, int32_t stages, bool dcFilter) noexcept;

private:
  void DrawTargets() noexcept;
};
