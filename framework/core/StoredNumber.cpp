#include "framework/core/StoredNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Whether the number text [begin, end) that from_chars found out of range is too small, not too
// large: a negative exponent, or no digit other than 0 before the point.
bool Underflows(const char* begin, const char* end) noexcept {
  const char* at = begin;
  if (*at == '-') ++at;
  bool wholeIsZero = true;
  for (; at < end && *at != '.' && *at != 'e' && *at != 'E'; ++at) wholeIsZero &= *at == '0';
  const char* exponent = begin;
  while (exponent < end && *exponent != 'e' && *exponent != 'E') ++exponent;
  if (exponent + 1 < end) return exponent[1] == '-';
  return wholeIsZero;
}

}  // namespace

std::string FormatStoredNumber(double value) {
  char text[400];  // the fixed form of the largest double needs 317
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  std::string written(text, result.ptr);
  // A value that is zero but for rounding noise of its sign writes as zero, so that a state does
  // not change its bytes when a parameter went through its normalised form and back.
  if (written == "-0.000000") written.erase(0, 1);
  return written;
}

bool ParseStoredNumber(const char* text, double* value, const char** end) noexcept {
  if (!text) return false;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  if (*text == '+' && text[1] != '-') ++text;
  double parsed = 0.0;
  const auto result = std::from_chars(text, text + std::strlen(text), parsed, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // As strtod: zero for a number too small, infinity for one too large, with the sign.
    const double magnitude = Underflows(text, result.ptr) ? 0.0 : HUGE_VAL;
    *value = *text == '-' ? -magnitude : magnitude;
  } else if (result.ec == std::errc()) {
    *value = parsed;
  } else {
    return false;
  }
  if (end) *end = result.ptr;
  return true;
}
