#pragma once
// Two image buttons for a three-valued parameter: value 0 neither lit, 0.5 the first, 1 the
// second. A press on a lit button turns it off (value 0), on an unlit one lights it alone; alt
// restores the default. Each button has its own two-frame image (unlit, lit) and rectangle, both
// following the GUI scale.
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IRadioButtonsControl_2 : public IControl {
 public:
  IRadioButtonsControl_2(IFxBase* plug, const IBounds& bounds, int paramIndex, const IBounds& button1,
                         const ISkinImage& image1, const IBounds& button2, const ISkinImage& image2);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  // 0 none, 1 the first button, 2 the second.
  int State() const noexcept;

  static constexpr int buttonCount = 2, valueCount = 3;
  IBounds buttons[buttonCount], buttonsUnscaled[buttonCount];
  ISkinImage images[buttonCount], imagesUnscaled[buttonCount];
};
