#include "products/Tiverin/controls/ICustomRadioButtonsControl_4.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/core/IGraphics.h"

ICustomRadioButtonsControl_4::ICustomRadioButtonsControl_4(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                                           const Button (&buttonList)[kButtons])
    : IControl(plug, bounds, paramIndex) {
  std::copy(std::begin(buttonList), std::end(buttonList), buttons);
}

int ICustomRadioButtonsControl_4::LitButton(double v) noexcept {
  return std::clamp(static_cast<int>(kButtons * v + 0.5), 0, kButtons);
}

void ICustomRadioButtonsControl_4::HandlePress(int x, int y, const IMouseKeys&) {
  for (int i = 0; i < kButtons; ++i) {
    // Left and top edges inside, right and bottom outside; an empty rectangle holds nothing.
    if (!buttons[i].bounds.Contains(x, y)) continue;
    const double v = double(i + 1) / kButtons;
    value = std::fabs(v - value) < 0.1 ? 0.0 : v;
    break;
  }
  // Sent in every case: a press between the buttons is an edit that keeps the value.
  RefreshValue(true);
}

bool ICustomRadioButtonsControl_4::Paint(IGraphics* graphics) {
  for (const Button& button : buttons) graphics->PaintImageFrame(button.image, button.bounds, 1, &blend);
  const int lit = LitButton(value);
  if (lit >= 1) graphics->PaintImageFrame(buttons[lit - 1].image, buttons[lit - 1].bounds, 2, &blend);
  return true;
}
