#pragma once
// An on/off switch over part of the skin that draws nothing: a press turns a value below 0.5 on
// and any other off.
#include "framework/graphics/core/IControl.h"

class IInvisibleSwitchControl : public IControl {
 public:
  IInvisibleSwitchControl(IFxBase* plug, const IBounds& bounds, int paramIndex);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;
};
