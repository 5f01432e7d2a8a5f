#pragma once
// Four image buttons, each at a rectangle of its own, for an enumerated parameter whose first
// value is "none lit": button i (0-based) of n stands for the normalised value (i + 1) / n, and
// a press on the lit button returns the value to 0. Each image has two frames, unlit and lit.
// Tiverin's monitor buttons L, R, M and S over "Monitor Mode", whose first value is "Stereo".
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/ISkinImage.h"

class ICustomRadioButtonsControl_4 : public IControl {
 public:
  static constexpr int kButtons = 4;
  struct Button {
    ISkinImage image;
    IBounds bounds;
  };

  ICustomRadioButtonsControl_4(IFxBase* plug, const IBounds& bounds, int paramIndex, const Button (&buttons)[kButtons]);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  // The button a value lights: trunc(n x value + 0.5), 0 for none, held to 0..n.
  static int LitButton(double value) noexcept;

  Button buttons[kButtons];
};
