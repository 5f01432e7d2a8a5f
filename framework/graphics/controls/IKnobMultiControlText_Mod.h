#pragma once
// A filmstrip knob with a separate text rectangle where the parameter's display text is always
// drawn. The frame sits at (x, y) inside the control's bounds. A drag moves the value by the
// distance over the control's size divided by the gearing (ten times finer with shift, twice as
// coarse with control), up and right raising it; a wheel notch by 0.01 (0.001 with shift, 0.05
// with control). Alt-click restores the default, a right click opens value entry over the text,
// a double click restores the default.
#include <cstdint>

#include "framework/graphics/controls/IKnobControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IKnobMultiControlText_Mod : public IKnobControl {
 public:
  // Vertical, gearing 4.
  IKnobMultiControlText_Mod(IFxBase* plug, int x, int y, const IBounds& bounds, const IBounds& textBounds,
                            int paramIndex, const ISkinImage& image, const IFontStyle& style);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  bool Paint(IGraphics* graphics) override;

  ISkinImage image;
  IBounds frameBounds;
  IBounds textBounds;
};
