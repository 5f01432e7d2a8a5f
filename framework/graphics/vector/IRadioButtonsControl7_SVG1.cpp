/*
 * Maps one normalised value to a row of buttons and back. HandlePress turns the hit button's index
 * into a value, and SelectedButton rounds that value to an index for Paint. Both hit test and
 * painting use the rectangles LayoutButtons cuts from drawBounds, so it must run again after a
 * bounds change.
 */
#include "framework/graphics/vector/IRadioButtonsControl7_SVG1.h"

#include <algorithm>

#include "framework/graphics/vector/VectorControlText.h"

IRadioButtonsControl7_SVG1::IRadioButtonsControl7_SVG1(IFxBase* plug, const IBounds& bounds,
                                                       VectorShape* const (&buttonShapes)[kButtons], int paramIndex)
    : IControl(plug, VectorControlLayout(bounds), paramIndex, IBlendSpec(0, 1.0f)) {
  std::copy(buttonShapes, buttonShapes + kButtons, shapes);
  LayoutButtons();
}

void IRadioButtonsControl7_SVG1::LayoutButtons() noexcept {
  const int n = buttonCount;
  const int l = drawBounds.left, t = drawBounds.top, r = drawBounds.right, b = drawBounds.bottom;
  const int bw = static_cast<int>((r - l) / static_cast<double>(n));
  // Whole pixels only: width 706 gives buttons of 100 and a gap of 6 / 6 = 1, while width 703
  // gives a gap of 0 and leaves 3 pixels free at the right.
  const int gap = (r - n * bw - l) / (n - 1);
  const int step = bw + gap;
  for (int i = 0; i < n; ++i) buttons[i] = IBounds(l + i * step, t, l + i * step + bw, b);
}

void IRadioButtonsControl7_SVG1::SetScale(double sx, double sy) {
  IControl::SetScale(sx, sy);
  SetBounds(ComputeScaledBounds());
  LayoutButtons();
}

int IRadioButtonsControl7_SVG1::SelectedButton() const noexcept {
  return std::clamp(static_cast<int>((buttonCount - 1) * value + 0.5), 0, buttonCount - 1);
}

void IRadioButtonsControl7_SVG1::HandlePress(int x, int y, const IMouseKeys&) {
  for (int i = 0; i < buttonCount; ++i) {
    if (buttons[i].Contains(x, y)) {
      value = static_cast<double>(i) / (buttonCount - 1);
      break;
    }
  }
  // Reached for a press that hits no button too, with the value unchanged.
  RefreshValue(true);
}

bool IRadioButtonsControl7_SVG1::Paint(IGraphics* graphics) {
  const int selected = SelectedButton();
  for (int i = 0; i < buttonCount; ++i)
    if (shapes[i]) shapes[i]->Paint(graphics, buttons[i], i == selected ? 1 : 0);
  return true;
}
