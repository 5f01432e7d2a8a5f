#include "framework/core/IParamCurve.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Interpolates the column `to` at x of the column `from`, on the segment that starts at the last
// pair (0 to count - 2) whose `from` value is at or below x.
double Interpolate(const IParamCurvePoint* points, int count, double x, double IParamCurvePoint::*from,
                   double IParamCurvePoint::*to) {
  if (count == 0) return 0.0;
  if (count == 1) return points[0].*to;
  int i = 0;
  for (int k = 0; k <= count - 2; ++k)
    if (points[k].*from <= x) i = k;
  const IParamCurvePoint& a = points[i];
  const IParamCurvePoint& b = points[i + 1];
  // Two pairs on one value would divide by zero; the segment then holds its start.
  if (b.*from == a.*from) return a.*to;
  return a.*to + (b.*to - a.*to) * (x - a.*from) / (b.*from - a.*from);
}

}  // namespace

IParamCurve::~IParamCurve() { delete[] points; }

bool IParamCurve::AddPoint(double plain, double normalized) noexcept {
  auto* table = new (std::nothrow) IParamCurvePoint[static_cast<size_t>(count) + 1];
  if (!table) return false;
  if (count > 0) std::memcpy(table, points, sizeof(IParamCurvePoint) * static_cast<size_t>(count));
  table[count] = {plain, normalized};
  delete[] points;
  points = table;
  if (count == 0) {
    lowPlain = highPlain = plain;
    lowNormalized = highNormalized = normalized;
  } else {
    lowPlain = std::min(lowPlain, plain);
    highPlain = std::max(highPlain, plain);
    lowNormalized = std::min(lowNormalized, normalized);
    highNormalized = std::max(highNormalized, normalized);
  }
  ++count;
  return true;
}

void IParamCurve::Clear() noexcept {
  delete[] points;
  points = nullptr;
  count = 0;
}

double IParamCurve::NormalizedToPlain(double x) const noexcept {
  x = std::clamp(x, lowNormalized, highNormalized);
  return Interpolate(points, count, x, &IParamCurvePoint::normalized, &IParamCurvePoint::plain);
}

double IParamCurve::PlainToNormalized(double plain) const noexcept {
  plain = std::clamp(plain, lowPlain, highPlain);
  return Interpolate(points, count, plain, &IParamCurvePoint::plain, &IParamCurvePoint::normalized);
}
