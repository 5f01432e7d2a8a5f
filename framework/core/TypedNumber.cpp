/*
 * Reads a typed value in two steps: ReadTypedNumber takes the number and leaves rest at what
 * follows, and ReadTypedUnit judges that rest and gives the factor. The factor is handed back, not
 * applied to the number. A "k" between digits is used up in the first step, so it is not counted
 * again in the second.
 */
#include "framework/core/TypedNumber.h"

#include <cstdio>
#include <cstring>

#include "framework/core/StoredNumber.h"
#include "framework/core/TextChars.h"

namespace {

const char* SkipBlanks(const char* text) noexcept {
  while (IsSpaceChar(*text)) ++text;
  return text;
}

// The text without the blanks around it: its start, and its length in *length.
const char* Trimmed(const char* text, size_t* length) noexcept {
  text = SkipBlanks(text);
  *length = std::strlen(text);
  while (*length > 0 && IsSpaceChar(text[*length - 1])) --*length;
  return text;
}

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool IsKilo(char c) noexcept { return c == 'k' || c == 'K'; }

}  // namespace

bool ReadTypedNumber(const char* text, double* value, const char** rest) noexcept {
  if (!text) return false;
  const char* start = SkipBlanks(text);
  const char* end = nullptr;
  double number = 0.0;
  if (!ParseStoredNumber(start, &number, &end)) return false;
  // "1k5": digits, the "k" as their decimal point, digits.
  const char* digits = *start == '-' || *start == '+' ? start + 1 : start;
  bool whole = digits < end;
  for (const char* c = digits; c < end; ++c) whole &= IsDigit(*c);
  // Only plain digits may stand before such a "k": "-2k25" is joined as "-2.25" and gives -2250,
  // while "2.5k5" stays 2.5 with "k5" as the rest.
  if (whole && IsKilo(*end) && IsDigit(end[1])) {
    const char* fraction = end + 1;
    const char* fractionEnd = fraction;
    while (IsDigit(*fractionEnd)) ++fractionEnd;
    char joined[128];
    const int length = std::snprintf(joined, sizeof joined, "%.*s.%.*s", static_cast<int>(end - start), start,
                                     static_cast<int>(fractionEnd - fraction), fraction);
    // If the joined text would not fit, the number before the "k" stands and the rest starts at
    // the "k".
    if (length > 0 && length < static_cast<int>(sizeof joined) && ParseStoredNumber(joined, &number)) {
      number *= 1000.0;
      end = fractionEnd;
    }
  }
  *value = number;
  *rest = SkipBlanks(end);
  return true;
}

bool ReadTypedUnit(const char* rest, const char* unit, double* factor) noexcept {
  if (!rest) return false;
  rest = SkipBlanks(rest);
  if (!unit) unit = "";
  *factor = 1.0;
  // Compared before a "k" is split off, so that a unit that itself starts with one, such as "kHz",
  // matches with factor 1.
  if (*rest == '\0' || SameTypedText(rest, unit)) return true;
  if (!IsKilo(*rest)) return false;
  rest = SkipBlanks(rest + 1);
  *factor = 1000.0;
  // The factor is already 1000 here, even when the result is false.
  return *rest == '\0' || SameTypedText(rest, unit);
}

bool SameTypedText(const char* a, const char* b) noexcept {
  if (!a || !b) return false;
  size_t lengthA = 0, lengthB = 0;
  a = Trimmed(a, &lengthA);
  b = Trimmed(b, &lengthB);
  if (lengthA != lengthB) return false;
  for (size_t i = 0; i < lengthA; ++i)
    if (LowerAsciiChar(a[i]) != LowerAsciiChar(b[i])) return false;
  return true;
}
