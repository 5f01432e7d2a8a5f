#pragma once
// An invisible area whose press sends its notification code to the plug-in's parameter-change
// operation (codes above the parameters are commands).
#include <cstdint>

#include "framework/graphics/core/IControl.h"

class IControlClick : public IControl {
 public:
  IControlClick(IFxBase* plug, const IBounds& bounds, int32_t code);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int, int, const IMouseKeys&) override {}
  void HandleDoubleClick(int, int, const IMouseKeys&) override {}
  bool Paint(IGraphics*) override { return true; }

  int32_t code;
};
