#pragma once
// A text style: face, size, colours of the text and of an entry field opened with it, style,
// alignment, vertical placement, orientation and quality, plus the cached raster font the
// first drawing fills in (owned by the font cache, not by the style).
#include <cstdint>

#include "framework/graphics/core/IArgbColour.h"
#include "platform/graphics/RasterCachedFont.h"

struct IFontStyle {
  static constexpr int kFaceSize = 32;  // 31 characters and the terminating zero

  char face[kFaceSize] = {};
  int32_t size = 12;
  IArgbColour colour;
  IArgbColour entryBackground{255, 255, 255, 255};
  IArgbColour entryText;
  int32_t style = 0;        // 0 normal, 1 bold, 2 italic
  int32_t align = 0;        // 0 left, 1 centre, 2 right
  int32_t vertical = 0;     // 0 free (multi-line), 1 single line at the top, 2 at the bottom, 3 centred
  int32_t orientation = 0;  // degrees
  int32_t quality = 0;      // 0 system default, 1 not antialiased, 2 antialiased, 3 ClearType; others count as 1
  platform::RasterCachedFont* font = nullptr;

  // Missing colours are opaque black (text, entry text) and opaque white (entry background);
  // a missing face is "Verdana". A longer face is cut to 31 characters.
  explicit IFontStyle(int32_t size = 12, const IArgbColour* colour = nullptr, const char* face = nullptr,
                      int32_t style = 0, int32_t align = 0, int32_t orientation = 0, int32_t quality = 0,
                      const IArgbColour* entryBackground = nullptr, const IArgbColour* entryText = nullptr) noexcept;

  // The font this style asks for: height = size, escapement = orientation x 10, weight 700
  // for bold else 400, italic for style 2, and the quality.
  platform::FontSpec MakeFontSpec() const;
};
