#include "framework/core/ParseKiloNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

double ParseKiloNumber(const char* text) noexcept {
  if (!text) return 0.0;
  // Typed values are short; a longer text is read on its first 511 characters.
  char copy[512];
  std::snprintf(copy, sizeof copy, "%s", text);
  char* k = std::strchr(copy, 'k');
  if (!k) k = std::strchr(copy, 'K');
  if (k) *k = '.';
  const double value = std::strtod(copy, nullptr) * (k ? 1000.0 : 1.0);
  // "nan", "inf" and numbers past the largest are no value anyone typed for a parameter.
  return std::isfinite(value) ? value : 0.0;
}
