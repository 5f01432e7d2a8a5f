#pragma once
// Scales values[0], values[stride], ..., values[(count - 1) stride] so that they sum to target.
// A set that sums to zero cannot be scaled and is left as it is.
void ScaleToSum(double* values, int count, double target, int stride) noexcept;
