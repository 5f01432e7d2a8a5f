/*
 * Evaluates a curve through points at one x. Outside the points it follows a straight line; inside
 * it picks the segment that brackets x and bisects the Bezier's parameter until the point's x
 * meets the wanted one.
 */
#include "products/Lurasol/match/CurveSmooth.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/scope/Vec3.h"

double LinearInterpolate(double x, double x0, double x1, double y0, double y1) noexcept {
  return y1 + (x - x1) * (y1 - y0) / (x1 - x0);
}

double SmoothSegmentValue(double x, const double p0[2], const double p1[2], const double p2[2],
                          const double p3[2]) noexcept {
  const Vec3 a{p0[0], p0[1]}, b{p1[0], p1[1]}, c{p2[0], p2[1]}, d{p3[0], p3[1]};
  const Vec3 c1 = Vec3Add(b, Vec3Scale(Vec3Sub(c, a), 0.125));
  const Vec3 c2 = Vec3Sub(c, Vec3Scale(Vec3Sub(d, b), 0.125));
  double t = 1, step = 1;
  Vec3 point{};
  for (int i = 0; i < 10; ++i) {
    point = BezierPoint(b, c1, c2, c, t);
    step *= 0.5;
    if (std::abs(point.x - x) < 0.01) break;
    // From t = 1 the next trial is 0.5, then 0.25 or 0.75, each move half the last.
    t += x > point.x ? step : -step;
  }
  return point.y;
}

double EvaluateCurveSmooth(const double* xs, const double* ys, int n, double x) noexcept {
  if (x < xs[0]) return LinearInterpolate(x, xs[0], xs[1], ys[0], ys[1]);
  if (x > xs[n - 1]) return LinearInterpolate(x, xs[n - 2], xs[n - 1], ys[n - 2], ys[n - 1]);
  if (!(x >= xs[0])) return 0;  // not a number
  // The last j with xs[j] <= x <= xs[j + 1].
  int j = int(std::upper_bound(xs, xs + n, x) - xs) - 1;
  // At x = xs[n - 1] the search gives n - 1, which has no right-hand point.
  j = std::clamp(j, 0, n - 2);
  // An end segment has no outer neighbour, so its own end point stands in.
  const int before = std::max(j - 1, 0), after = std::min(j + 2, n - 1);
  const double p0[2] = {xs[before], ys[before]}, p1[2] = {xs[j], ys[j]}, p2[2] = {xs[j + 1], ys[j + 1]},
               p3[2] = {xs[after], ys[after]};
  return SmoothSegmentValue(x, p0, p1, p2, p3);
}
