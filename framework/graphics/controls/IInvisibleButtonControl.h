#pragma once
// A transparent click area over part of the skin that steps its (enumeration) parameter on to the
// next value with each click, and from the last one back to the first. It draws nothing: what
// lies under it shows the value.
#include "framework/graphics/core/IControl.h"

class IInvisibleButtonControl : public IControl {
 public:
  IInvisibleButtonControl(IFxBase* plug, const IBounds& bounds, int paramIndex);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  // One value of the parameter in normalised units; 1 for a parameter without a range.
  double step = 1.0;
};
