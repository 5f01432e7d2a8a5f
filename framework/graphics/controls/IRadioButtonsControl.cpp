/*
 * Lays out a chosen number of equal image buttons once, at construction, and converts between
 * button index and normalised value with the static functions of IRadioButtonsControl_3. The count
 * is read back from the size of the button buffer, so the hit test and the painting go over the
 * same buttons.
 */
#include "framework/graphics/controls/IRadioButtonsControl.h"

#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/RadioButtonLayout.h"
#include "framework/graphics/core/IGraphics.h"

IRadioButtonsControl::IRadioButtonsControl(IFxBase* plug, const IBounds& bounds, int paramIndex, int buttonCount,
                                           const ISkinImage& image, int32_t direction, bool reverse)
    : IControl(plug, bounds, paramIndex, IBlendSpec(0, 1.0f)), image(image) {
  const int n = buttonCount > 0 ? buttonCount : 0;
  if (n == 0 || !buttons.Resize(n * static_cast<int>(sizeof(IBounds)), false)) return;
  const int w = image.width;
  // An image that reports no frames counts as one frame, which avoids a division by zero.
  const int h = static_cast<int>(image.height / static_cast<double>(image.frames > 0 ? image.frames : 1));
  const bool row = direction == 1;
  // Three buttons 20 wide in a row of 100 leave 40 spare, so the two gaps are 20 each. A single
  // button has no gap, and the check for n > 1 keeps the division from failing.
  const int spare = row ? bounds.Width() - n * w : bounds.Height() - n * h;
  LayOutButtons(bounds, n, w, h, row, reverse, n > 1 ? spare / (n - 1) : 0, static_cast<IBounds*>(buttons.Data()));
}

const IBounds* IRadioButtonsControl::Button(int i) const noexcept {
  return i >= 0 && i < ButtonCount() ? static_cast<const IBounds*>(buttons.Data()) + i : nullptr;
}

void IRadioButtonsControl::HandlePress(int x, int y, const IMouseKeys& keys) {
  // Value entry returns before RefreshValue, so the press itself sends nothing.
  if (keys.R) {
    PromptParameterEntry();
    return;
  }
  const int n = ButtonCount();
  for (int i = 0; i < n; ++i) {
    if (!Button(i)->Contains(x, y)) continue;
    value = IRadioButtonsControl_3::ButtonValue(n, i);
    // Where buttons overlap, the one with the lower index wins.
    break;
  }
  RefreshValue(true);
}

bool IRadioButtonsControl::Paint(IGraphics* graphics) {
  const int n = ButtonCount();
  const int lit = IRadioButtonsControl_3::LitButton(n, value);
  for (int i = 0; i < n; ++i) graphics->PaintImageFrame(image, *Button(i), i == lit ? 2 : 1, &blend);
  return true;
}
