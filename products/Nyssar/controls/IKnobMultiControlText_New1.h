#pragma once
// A filmstrip knob (or slider) with its value and unit in a strip below it while the pointer is
// over it. A drag moves the value by the distance over the control's size divided by a gearing
// of 4 (ten times finer with Shift, twice as coarse with Control): up raises it for a vertical
// drag, right for a horizontal one. A wheel notch moves it by 0.01 (0.001 with Shift, 0.05 with
// Control) as an edit that is not the user's gesture, so editing rules that act on a gesture (a
// section switched on as its value is dragged) leave the wheel alone. Alt-click and a double
// click restore the default; a right click opens value entry over the strip, and so does a
// double click where doubleClickEntersValue is set.
#include <cstdint>

#include "framework/graphics/controls/IKnobControl.h"
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/IFontStyle.h"
#include "framework/graphics/core/ISkinImage.h"

class IKnobMultiControlText_New1 : public IKnobControl {
 public:
  static constexpr double kGearing = 4.0;

  // One frame of the image at (x, y), and below it a strip of the image's width and the style's
  // size + 1 that belongs to the control too; direction 0 drags vertically, 1 horizontally.
  IKnobMultiControlText_New1(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                             const IFontStyle& style, const IArgbColour& textBackground, int32_t direction);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  void HandleHover(int x, int y, const IMouseKeys& keys) override;
  void HandleHoverEnd() override;
  bool Paint(IGraphics* graphics) override;

  ISkinImage image;
  IBounds imageBounds;
  IBounds textBounds;
  IArgbColour textBackground;
  bool hovered = false;
  bool doubleClickEntersValue = false;
};
