#pragma once
// A row of five image buttons of which exactly one is lit: button i stands for the normalised
// value i / 4. Button i draws image slot i (two frames: unlit, lit); the sixth slot is kept but
// draws nothing. The buttons are as wide as the first image and one frame high, laid out from
// the left edge with the spare width split into one equal gap after each (RadioButtonLayout). It
// presses as IRadioButtonsControl_3 does. Fixed size: it does not follow a GUI scale.
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IRadioButtonsControl_6 : public IControl {
 public:
  static constexpr int kImages = 6, kButtons = 5;

  IRadioButtonsControl_6(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage (&images)[kImages]);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  ISkinImage images[kImages];
  IBounds buttons[kButtons];
};
