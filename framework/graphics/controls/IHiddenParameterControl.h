#pragma once
// A hidden one-pixel control bound to a parameter that has no visible control, so that editor
// code reaches the parameter through IGraphics (EnterParameterValue, ReceiveParameterValue).
// The hit search never finds it and it is never painted.
#include "framework/graphics/core/IControl.h"

class IHiddenParameterControl : public IControl {
 public:
  IHiddenParameterControl(IFxBase* plug, int paramIndex);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;
};
