#pragma once
// Seven vector-drawn buttons side by side, one parameter: the pressed button's position becomes
// the value, and the selected button shows its shape's state 1, the others state 0.
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/vector/VectorShape.h"

class IRadioButtonsControl7_SVG1 : public IControl {
 public:
  static constexpr int kButtons = 7;
  static constexpr int kDefaultParamIndex = 9;  // the product's display-mode parameter

  IRadioButtonsControl7_SVG1(IFxBase* plug, const IBounds& bounds, VectorShape* const (&shapes)[kButtons],
                             int paramIndex = kDefaultParamIndex);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int, int, const IMouseKeys&) override {}
  void HandleDoubleClick(int, int, const IMouseKeys&) override {}
  bool Paint(IGraphics* graphics) override;

  // Equal buttons of the truncated width, the remainder spread into the gaps between them.
  void LayoutButtons() noexcept;
  int SelectedButton() const noexcept;

  VectorShape* shapes[kButtons];  // not owned
  IBounds buttons[kButtons];
  int32_t buttonCount = kButtons;
};
