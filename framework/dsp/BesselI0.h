#pragma once
// Modified Bessel function of the first kind, order 0, by the classic two-range polynomial
// approximation (relative error below 2e-7): cheap enough to call once per kernel tap.
double BesselI0(double x) noexcept;
