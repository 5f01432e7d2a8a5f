#pragma once
// Points for curve drawing: (x, y, z) doubles and the cubic Bezier point between four of them.
struct Vec3 {
  double x = 0, y = 0, z = 0;
};

inline Vec3 Vec3Add(Vec3 a, Vec3 b) noexcept { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 Vec3Sub(Vec3 a, Vec3 b) noexcept { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 Vec3Scale(Vec3 a, double s) noexcept { return {a.x * s, a.y * s, a.z * s}; }

// The point at t of the cubic through p0 with control points c1, c2 towards p3.
inline Vec3 BezierPoint(Vec3 p0, Vec3 c1, Vec3 c2, Vec3 p3, double t) noexcept {
  const double u = 1 - t;
  const double w0 = u * u * u, w1 = 3 * t * u * u, w2 = 3 * t * t * u, w3 = t * t * t;
  return {w0 * p0.x + w1 * c1.x + w2 * c2.x + w3 * p3.x, w0 * p0.y + w1 * c1.y + w2 * c2.y + w3 * p3.y,
          w0 * p0.z + w1 * c1.z + w2 * c2.z + w3 * p3.z};
}
