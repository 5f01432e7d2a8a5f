#pragma once
// The knob base of editors that rescale, placed by the anchored layout of its bounds: a drag
// moves the value by the distance over the control's size divided by the gearing (ten times
// finer with control); moving down or right lowers it in either direction. A wheel notch moves
// it by 0.01 (0.001 with control). It paints nothing itself: subclasses draw, and rescale
// their own inner rectangles.
#include <cstdint>

#include "framework/graphics/core/IControl.h"

class IKnobControlExt : public IControl {
 public:
  IKnobControlExt(IFxBase* plug, const IBounds& bounds, int paramIndex, int32_t direction = 0, double gearing = 4.0);

  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;

  int32_t direction;  // 0 vertical, any other value horizontal
  double gearing;
};
