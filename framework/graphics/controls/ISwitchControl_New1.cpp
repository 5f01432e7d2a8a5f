/*
 * Builds the labelled switch with its label already cut to kLabelLength characters when the base
 * constructor receives it.
 */
#include "framework/graphics/controls/ISwitchControl_New1.h"

#include <cstdio>

namespace {

// The temporary lives only until the base constructor returns; a null label becomes an empty text.
struct ShortLabel {
  char text[ISwitchControl_New1::kLabelLength + 1] = {};
  explicit ShortLabel(const char* label) { std::snprintf(text, sizeof text, "%s", label ? label : ""); }
};

}  // namespace

ISwitchControl_New1::ISwitchControl_New1(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                                         const IFontStyle& onStyle, const IFontStyle& offStyle, const char* label,
                                         int blendMode)
    : ISwitchControl_ExtActive(plug, x, y, paramIndex, image, onStyle, offStyle, ShortLabel(label).text, blendMode) {}
