#pragma once
// From eight equally spaced values y[0..7], the quadratic y[3] + c1 f + c2 f^2 that runs from y[3]
// towards y[4] for f in [0, 1), fitted over the whole stencil (exact for quadratics).
// out receives (y[3], c1, c2).
void QuadraticFitCoeffs(double* out, const double* y) noexcept;
