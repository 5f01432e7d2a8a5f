#include "framework/core/ParseKiloNumber.h"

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
  if (!k) return std::strtod(copy, nullptr);
  *k = '.';
  return std::strtod(copy, nullptr) * 1000.0;
}
