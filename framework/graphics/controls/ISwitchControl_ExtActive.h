#pragma once
// The band on/off switch of the equaliser editors: a switch of editors that rescale (each press,
// and each double click, moves one frame on) that prints its label (the band number) over the
// image, in the off style on frame 1 and in the on style on every other frame. Both styles
// follow the GUI scale from their unscaled copies.
#include "framework/graphics/controls/ISwitchControl_Ext.h"

class ISwitchControl_ExtActive : public ISwitchControl_Ext {
 public:
  static constexpr int kLabelSize = 24;  // 23 characters and the terminator

  // The label is cut to 23 characters.
  ISwitchControl_ExtActive(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                           const IFontStyle& onStyle, const IFontStyle& offStyle, const char* label, int blendMode = 0);

  void SetScale(double scaleX, double scaleY) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  char label[kLabelSize] = {};
  IFontStyle offStyle;           // drawn on frame 1; the on style drawn is the control's textStyle
  IFontStyle offReferenceStyle;  // both at scale 1
  IFontStyle onReferenceStyle;
};
