/*
 * Shows one three-state parameter as a pair of buttons that exclude each other, where neither may
 * be lit. The value 0, 0.5 or 1 stands for state 0 (none), 1 (first button) or 2 (second button).
 * Presses and painting both read the state back from the value, so no separate selection has to be
 * kept in step.
 */
#include "products/Brivant/controls/IRadioButtonsControl_2.h"

#include <algorithm>

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IResizeLayout.h"
#include "framework/graphics/core/SkinFrames.h"

IRadioButtonsControl_2::IRadioButtonsControl_2(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                               const IBounds& button1, const ISkinImage& image1,
                                               const IBounds& button2, const ISkinImage& image2)
    : IControl(plug, IResizeLayout::FromBounds(bounds), paramIndex),
      buttons{button1, button2},
      buttonsUnscaled{button1, button2},
      images{image1, image2},
      imagesUnscaled{image1, image2} {}

// Adding 0.5 before the cut rounds to the nearest state: 0.3 gives 1.1 and so state 1, 0.8 gives
// 2.1 and so state 2.
int IRadioButtonsControl_2::State() const noexcept { return std::clamp(static_cast<int>(2 * value + 0.5), 0, 2); }

void IRadioButtonsControl_2::SetScale(double scaleX, double scaleY) {
  IControl::SetScale(scaleX, scaleY);
  IGraphics* graphics = plug ? plug->editor : nullptr;
  const double gx = graphics ? graphics->guiScaleX : 1.0, gy = graphics ? graphics->guiScaleY : 1.0;
  for (int i = 0; i < buttonCount; ++i) {
    images[i] = RescaleSkinImage(graphics, imagesUnscaled[i], scaleX, scaleY);
    const IBounds& u = buttonsUnscaled[i];
    // Position and size are cut separately, so equal buttons stay equal wherever they lie: left 3
    // and width 5 at scale 1.5 give 4 and 7.
    const int left = static_cast<int>(u.left * gx), top = static_cast<int>(u.top * gy);
    buttons[i] = IBounds(left, top, left + static_cast<int>(u.Width() * gx), top + static_cast<int>(u.Height() * gy));
  }
  SetBounds(ComputeScaledBounds());
}

void IRadioButtonsControl_2::HandlePress(int x, int y, const IMouseKeys& keys) {
  if (keys.A) {
    if (HasDefault()) {
      value = defaultValue;
      RefreshValue(true);
    }
    return;
  }
  // Pressing the lit button returns to state 0. A press outside both keeps the state but still
  // writes it back, so 0.3 becomes 0.5.
  int state = State();
  if (!buttons[0].IsEmpty() && buttons[0].Contains(x, y))
    state = state == 1 ? 0 : 1;
  else if (!buttons[1].IsEmpty() && buttons[1].Contains(x, y))
    state = state == 2 ? 0 : 2;
  value = state / 2.0;
  RefreshValue(true);
}

bool IRadioButtonsControl_2::Paint(IGraphics* graphics) {
  const int state = State();
  for (int i = 0; i < buttonCount; ++i) graphics->PaintImageFrame(images[i], buttons[i], state == i + 1 ? 2 : 1, &blend);
  return true;
}
