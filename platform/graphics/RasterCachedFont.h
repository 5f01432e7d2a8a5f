#pragma once
// Fonts of the raster kit and text drawing with the Windows DrawText flag values.
//
// A font is made from a FontSpec in the terms of a Windows font: a positive height is the
// cell height (ascent plus descent) in pixels, a negative one the em size; escapement turns
// the text counter-clockwise in tenths of a degree; weight 400 is normal, 700 bold. A face
// that no installed font carries is drawn with DejaVu Sans.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics/RasterBitmap.h"
#include "platform/graphics/Rect.h"

typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace platform {

enum class FontQuality { Default, NotAntialiased, Antialiased, ClearType };

struct FontSpec {
  int height = 12;
  int escapement = 0;
  int weight = 400;
  bool italic = false;
  FontQuality quality = FontQuality::Default;
  std::string face = "Verdana";
};

// Text flags, as DrawText numbers them, plus the kit's own flag that draws the text colour
// with its alpha (without it the colour is opaque).
inline constexpr unsigned kTextCentre = 0x1;
inline constexpr unsigned kTextRight = 0x2;
inline constexpr unsigned kTextVCentre = 0x4;  // single line only
inline constexpr unsigned kTextBottom = 0x8;   // single line only
inline constexpr unsigned kTextSingleLine = 0x20;
inline constexpr unsigned kTextNoClip = 0x100;
inline constexpr unsigned kTextCalcRect = 0x400;
inline constexpr unsigned kTextUseAlpha = 0x01000000;

// The installed family a face name is drawn with.
std::string ResolveFontFamily(const std::string& face);

class RasterCachedFont {
public:
  // Null when no font can be made with these settings.
  static std::unique_ptr<RasterCachedFont> Create(const FontSpec& spec);
  ~RasterCachedFont();
  RasterCachedFont(const RasterCachedFont&) = delete;
  RasterCachedFont& operator=(const RasterCachedFont&) = delete;

  const FontSpec& Spec() const noexcept { return mSpec; }
  const std::string& Family() const noexcept { return mFamily; }
  int LineHeight() const noexcept { return mLineHeight; }

  // Straight ARGB colour of the next drawing.
  void SetTextColour(uint32_t argb) noexcept { mColour = argb; }
  uint32_t TextColour() const noexcept { return mColour; }

  // Draws length bytes of UTF-8 text (-1: up to the terminating zero) into the rectangle.
  // Without kTextSingleLine each "\n" starts a line; with it line breaks show as blanks.
  // With kTextCalcRect nothing is drawn (dest may be null) and the rectangle becomes
  // (left, top, left + width, top + height) of the text. False for a null text or, when
  // drawing, a missing or empty destination.
  bool DrawText(RasterBitmap* dest, const char* text, int length, Rect& rect, unsigned flags) const;

private:
  RasterCachedFont() = default;
  FontSpec mSpec;
  std::string mFamily;
  cairo_scaled_font_t* mFont = nullptr;
  int mLineHeight = 0;
  double mAscent = 0.0;
  uint32_t mColour = 0xff000000u;
};

}  // namespace platform
