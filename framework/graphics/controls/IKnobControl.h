#pragma once
// The knob base of editors placed by bounds: a drag moves the value by the distance over the
// control's size divided by the gearing (ten times finer with control or shift), up and right
// raising it; a wheel notch moves it by 0.01 (0.001 with control or shift). It paints nothing
// itself: subclasses draw.
#include <cstdint>

#include "framework/graphics/core/IControl.h"

class IKnobControl : public IControl {
 public:
  IKnobControl(IFxBase* plug, const IBounds& bounds, int paramIndex, int32_t direction = 0, double gearing = 4.0);

  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;

  int32_t direction;  // 0 vertical, any other value horizontal
  double gearing;
};
