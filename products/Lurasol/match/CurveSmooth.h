#pragma once
// A smooth curve through points: between two points the cubic Bezier whose control points lean
// along the neighbouring points' chords, so that the curve passes through every point with a
// continuous slope; beyond the first or the last point the straight line through the two end
// points. Used for the difference curve on a filter's bins and for the built-in references.

// y1 + (x - x1) (y1 - y0) / (x1 - x0): the line through (x0, y0) and (x1, y1) at x.
double LinearInterpolate(double x, double x0, double x1, double y0, double y1) noexcept;

// The value at x of the Bezier from p1 to p2 with control points p1 + (p2 - p0) / 8 and
// p2 - (p3 - p1) / 8, points given as (x, y); its parameter found by ten steps of bisection, to
// 0.01 in x.
double SmoothSegmentValue(double x, const double p0[2], const double p1[2], const double p2[2],
                          const double p3[2]) noexcept;

// The curve through (xs[i], ys[i]), xs ascending, n >= 2, at x; 0 for an x that is not a number.
double EvaluateCurveSmooth(const double* xs, const double* ys, int n, double x) noexcept;
