#pragma once
// A transparent click area over part of the skin that reports its command code to the plug-in;
// a negative code reports nothing. Double clicks do nothing unless the product sets
// doubleClickAsPress, which makes the second click of a pair another press.
#include <cstdint>

#include "framework/graphics/core/IControl.h"

class IInvisibleClickControl : public IControl {
 public:
  IInvisibleClickControl(IFxBase* plug, const IBounds& bounds, int32_t commandCode);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  int32_t commandCode;
};
