#include "framework/core/ParseKiloNumber.h"

#include <cstdlib>
#include <string>

double ParseKiloNumber(const char* text) noexcept {
  if (!text) return 0.0;
  std::string copy(text);
  size_t k = copy.find('k');
  if (k == std::string::npos) k = copy.find('K');
  if (k == std::string::npos) return std::strtod(copy.c_str(), nullptr);
  copy[k] = '.';
  return std::strtod(copy.c_str(), nullptr) * 1000.0;
}
