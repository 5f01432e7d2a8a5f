#pragma once
// The text style of the meter displays: "Verdana" in ClearType quality, one line at the top.
#include "framework/graphics/core/IFontStyle.h"

inline constexpr int kMeterAlignLeft = 0;
inline constexpr int kMeterAlignCentre = 1;
inline constexpr int kMeterAlignRight = 2;

inline IFontStyle MeterTextStyle(int size, const IArgbColour& colour, int align) noexcept {
  IFontStyle style(size, &colour, "Verdana", 0, align, 0, 3);
  style.vertical = 1;
  return style;
}
