#pragma once
// A piecewise-linear mapping between a parameter's plain and normalised values, in place of
// the shape formula. Pairs are added in ascending order of both columns and are not sorted.
// The table belongs to the curve and goes with it.
#include <cstdint>

struct IParamCurvePoint {
  double plain;
  double normalized;
};

class IParamCurve {
 public:
  IParamCurve() noexcept = default;
  ~IParamCurve();
  IParamCurve(const IParamCurve&) = delete;
  IParamCurve& operator=(const IParamCurve&) = delete;

  // Appends one pair and widens the ranges; false (the curve unchanged) when out of memory.
  bool AddPoint(double plain, double normalized) noexcept;
  void Clear() noexcept;
  double NormalizedToPlain(double x) const noexcept;
  double PlainToNormalized(double plain) const noexcept;

  IParamCurvePoint* points = nullptr;
  int32_t count = 0;
  double lowPlain = 0.0;
  double lowNormalized = 0.0;
  double highPlain = 0.0;
  double highNormalized = 0.0;
};
