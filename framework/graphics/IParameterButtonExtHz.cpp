/*
 * Steps a parameter with the wheel and prints its plain value with fewer decimals as it grows.
 */
#include "framework/graphics/IParameterButtonExtHz.h"

#include <cstdio>

#include "framework/core/IParamValue.h"

void IParameterButtonExtHz::HandleWheel(int, int, const IMouseKeys& keys, int delta) { StepNormalised(keys, delta); }

void IParameterButtonExtHz::ReadOutText(char* out, int size) const {
  if (size <= 0) return;
  *out = '\0';
  const IParamValue* param = Parameter();
  if (!param) return;
  const double v = param->value;
  // Chosen before rounding: 99.9996 still takes three decimals and prints 100.000.
  const char* format = v < 100.0 ? "%.3lf" : v < 1000.0 ? "%.2lf" : v < 10000.0 ? "%.1lf" : "%.0lf";
  std::snprintf(out, size, format, v);
}
