#include "framework/graphics/core/IArgbColour.h"

#include "framework/graphics/core/ColourFromHexTextAlpha.h"

IArgbColour ColourFromHexText(const char* text, int32_t alpha) noexcept {
  uint32_t n = 0;
  if (text && *text) {
    // Eight digits fill the 32 bits; further digits would only shift the colour out.
    for (const char* p = text + 1; *p && p < text + 9; ++p) {
      const char c = *p;
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) break;
      n = n << 4 | uint32_t(digit);
    }
  }
  // Only the low six digits make the colour: a longer text must not give components past 255.
  return {alpha, int32_t((n >> 16) & 255), int32_t((n >> 8) & 255), int32_t(n & 255)};
}

IArgbColour ColourFromHexTextAlpha(const char* text, int32_t alpha) noexcept {
  if (!text || !*text) return IArgbColour();
  return ColourFromHexText(text, alpha);
}
