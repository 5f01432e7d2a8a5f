/*
 * Builds a text style from optional parts and translates it into the font description the platform
 * layer takes.
 */
#include "framework/graphics/core/IFontStyle.h"

#include <cstring>

IFontStyle::IFontStyle(int32_t size, const IArgbColour* colour, const char* face, int32_t style, int32_t align,
                       int32_t orientation, int32_t quality, const IArgbColour* entryBackground,
                       const IArgbColour* entryText) noexcept
    : size(size), style(style), align(align), orientation(orientation), quality(quality) {
  // Copies at most 31 characters into a zero-filled array, so the last byte stays zero and ends
  // even a face name that was cut.
  std::strncpy(this->face, face ? face : "Verdana", kFaceSize - 1);
  if (colour) this->colour = *colour;
  if (entryBackground) this->entryBackground = *entryBackground;
  if (entryText) this->entryText = *entryText;
}

platform::FontSpec IFontStyle::MakeFontSpec() const {
  platform::FontSpec spec;
  spec.height = size;
  // Degrees become tenths of a degree: an orientation of 90 gives 900.
  spec.escapement = orientation * 10;
  spec.weight = style == 1 ? 700 : 400;
  spec.italic = style == 2;
  switch (quality) {
    case 0: spec.quality = platform::FontQuality::Default; break;
    case 2: spec.quality = platform::FontQuality::Antialiased; break;
    case 3: spec.quality = platform::FontQuality::ClearType; break;
    default: spec.quality = platform::FontQuality::NotAntialiased; break;
  }
  spec.face = face;
  return spec;
}
