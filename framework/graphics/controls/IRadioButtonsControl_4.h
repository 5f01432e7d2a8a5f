#pragma once
// A row of up to four kinds of image buttons of which exactly one is lit: button i of n stands
// for the normalised value i / (n - 1). Button 0 draws the first image, 1 the second, 2 the
// third and every later one the fourth, each of two frames (unlit, lit); each button is as wide
// as its image and one frame high. Button k sits 48 pixels right of button k - 1, or, spread,
// the four share the bounds' width with equal gaps between them, the last at the right edge
// (sized by the first image). It presses as IRadioButtonsControl_3 does. Fixed size: it does not
// follow a GUI scale.
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IRadioButtonsControl_4 : public IControl {
 public:
  static constexpr int kImages = 4, kButtons = 4, kButtonPitch = 48;
  enum Spacing { kFixedPitch, kSpread };

  IRadioButtonsControl_4(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage& image1,
                         const ISkinImage& image2, const ISkinImage& image3, const ISkinImage& image4,
                         Spacing spacing = kFixedPitch);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  const ISkinImage& ImageOf(int button) const noexcept { return images[button < kImages ? button : kImages - 1]; }

  ISkinImage images[kImages];
  IBounds buttons[kButtons];
  int buttonCount = kButtons;
};
