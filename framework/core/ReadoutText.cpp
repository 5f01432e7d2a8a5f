/*
 * Writes numbers by integer arithmetic, building the digits backwards and then reversing them into
 * the caller's buffer.
 */
#include "framework/core/ReadoutText.h"

#include <algorithm>
#include <cmath>

void CopyReadoutText(char* text, size_t size, const char* from) noexcept {
  if (!text || size == 0) return;
  size_t i = 0;
  for (; i + 1 < size && from[i]; ++i) text[i] = from[i];
  text[i] = 0;
}

void WriteTenths(char* text, size_t size, double value, TenthsSign sign) noexcept {
  if (!text || size == 0) return;
  // 12.34 becomes 123 tenths, stored below as '3', '.', '2', '1'.
  const long long tenths = std::llround(std::clamp(value, -1e9, 1e9) * 10);
  unsigned long long a = static_cast<unsigned long long>(tenths < 0 ? -tenths : tenths);
  char reversed[24];
  int n = 0;
  reversed[n++] = char('0' + a % 10);
  reversed[n++] = '.';
  a /= 10;
  do {
    reversed[n++] = char('0' + a % 10);
    a /= 10;
  } while (a > 0);
  // kMinusOnly looks at the rounded tenths, the other form at the value itself: -0.04 gives "0.0"
  // and "-0.0".
  if (sign == TenthsSign::kMinusOnly ? tenths < 0 : value < 0)
    reversed[n++] = '-';
  else if (sign == TenthsSign::kPlusAndMinus && value > 0)
    reversed[n++] = '+';
  size_t k = 0;
  while (n > 0 && k + 1 < size) text[k++] = reversed[--n];
  text[k] = 0;
}
