#pragma once
// Conversion between the hosts' 32-bit sample arrays and the framework's 64-bit ones.
void FloatToDouble(double* dst, const float* src, int count) noexcept;
void DoubleToFloat(float* dst, const double* src, int count) noexcept;
