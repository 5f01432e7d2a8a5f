#pragma once
// Five image buttons of which the one nearest the value is lit: button i stands for i / 4. They
// are laid out and pressed as IRadioButtonsControl_3's, each with its own two-frame image
// (unlit, lit), and follow the GUI scale.
#include <cstdint>

#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IRadioButtonsControl_5 : public IControl {
 public:
  static constexpr int buttonCount = 5;

  IRadioButtonsControl_5(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage& image1,
                         const ISkinImage& image2, const ISkinImage& image3, const ISkinImage& image4,
                         const ISkinImage& image5, int32_t direction, bool reverse);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  void LayoutButtons() noexcept;

  IBounds buttons[buttonCount];
  ISkinImage images[buttonCount], imagesUnscaled[buttonCount];
  bool reverse;
  int32_t direction;  // 1 a row, otherwise a column
};
