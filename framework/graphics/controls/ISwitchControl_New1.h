#pragma once
// The band on/off switch of editors without a GUI scale: the labelled switch of the equaliser
// editors (each press, and each double click, moves one frame on; the label in the off style on
// frame 1, in the on style on every other), its label held to 19 characters.
#include "framework/graphics/controls/ISwitchControl_ExtActive.h"

class ISwitchControl_New1 : public ISwitchControl_ExtActive {
 public:
  static constexpr int kLabelLength = 19;

  ISwitchControl_New1(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, const IFontStyle& onStyle,
                      const IFontStyle& offStyle, const char* label, int blendMode = 0);
};
