#pragma once
// A group of n image buttons of which the one nearest the value is lit (frame 2; unlit frame 1):
// button i stands for i / (n - 1). The buttons lie in a row (direction 1) or a column (any
// other), the outer ones touching the bounds and the spare length split into the gaps between
// them; reversed, button 0 is at the right or bottom. A right press opens the value entry; any
// other press selects the button under it and sends the value (beside every button the
// unchanged one).
#include <cstdint>

#include "framework/core/HeapBuffer.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IRadioButtonsControl : public IControl {
 public:
  IRadioButtonsControl(IFxBase* plug, const IBounds& bounds, int paramIndex, int buttonCount, const ISkinImage& image,
                       int32_t direction, bool reverse);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  int ButtonCount() const noexcept { return buttons.Size() / static_cast<int>(sizeof(IBounds)); }
  const IBounds* Button(int i) const noexcept;

  HeapBuffer buttons{4096};  // IBounds, one per button
  ISkinImage image;
};
