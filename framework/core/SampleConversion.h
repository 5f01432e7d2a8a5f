#pragma once
// Conversion between the hosts' 32-bit sample arrays and the framework's 64-bit ones. The two
// arrays never overlap, which lets the compiler convert several samples at a time.
void FloatToDouble(double* __restrict dst, const float* __restrict src, int count) noexcept;
void DoubleToFloat(float* __restrict dst, const double* __restrict src, int count) noexcept;
