#pragma once
// A colour as four channels 0..255; opaque black by default.
#include <cstdint>

struct IArgbColour {
  int32_t A = 255;
  int32_t R = 0;
  int32_t G = 0;
  int32_t B = 0;

  IArgbColour() noexcept = default;
  IArgbColour(int32_t a, int32_t r, int32_t g, int32_t b) noexcept : A(a), R(r), G(g), B(b) {}
  bool operator==(const IArgbColour&) const noexcept = default;

  // A<<24 | R<<16 | G<<8 | B, as the raster kit takes colours.
  uint32_t ToRaster() const noexcept {
    return uint32_t(A & 255) << 24 | uint32_t(R & 255) << 16 | uint32_t(G & 255) << 8 | uint32_t(B & 255);
  }
  // R | G<<8 | B<<16, alpha dropped, as Windows colour values are.
  uint32_t ToWindows() const noexcept { return uint32_t(R & 255) | uint32_t(G & 255) << 8 | uint32_t(B & 255) << 16; }
};

// A = alpha and R, G, B from the hexadecimal digits after the first character ("#c5c6c7");
// reading stops at the first character that is no hexadecimal digit, and no digits give black.
// Of more than six digits (at most eight are read) the last six count, so every component lies
// in 0..255.
IArgbColour ColourFromHexText(const char* text, int32_t alpha) noexcept;
