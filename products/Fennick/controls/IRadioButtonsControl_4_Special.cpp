/*
 * Draws four image buttons and picks each one's frame from the control's value and its mark. The
 * constructor fixes the rectangles that pressing and painting share; a press goes through the
 * common radio group code, while marks come from outside by SetMark.
 */
#include "products/Fennick/controls/IRadioButtonsControl_4_Special.h"

#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/RadioButtonLayout.h"
#include "framework/graphics/core/IGraphics.h"

IRadioButtonsControl_4_Special::IRadioButtonsControl_4_Special(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                                               const ISkinImage& image1, const ISkinImage& image2,
                                                               const ISkinImage& image3, const ISkinImage& image4,
                                                               int32_t orientation, bool reverse)
    : IControl(plug, bounds, paramIndex), images{image1, image2, image3, image4} {
  // The first image alone goes into the layout; the other three have no say in the rectangles.
  RadioButtonLayout(bounds, kButtons, images[0], orientation, reverse, buttons);
}

void IRadioButtonsControl_4_Special::HandlePress(int x, int y, const IMouseKeys& keys) {
  IRadioButtonsControl_3::PressGroup(*this, buttons, kButtons, x, y, keys);
}

int IRadioButtonsControl_4_Special::FrameOf(int button) const noexcept {
  // Selection outranks the mark: a marked button still shows frame 3 while lit.
  if (button == IRadioButtonsControl_3::LitButton(kButtons, value)) return 3;
  return marks[button] ? 2 : 1;
}

void IRadioButtonsControl_4_Special::SetMark(int button, bool marked) noexcept {
  // A bad index or an unchanged mark causes no refresh.
  if (button < 0 || button >= kButtons || marks[button] == marked) return;
  marks[button] = marked;
  RefreshValue(false);
}

bool IRadioButtonsControl_4_Special::Paint(IGraphics* graphics) {
  for (int k = 0; k < kButtons; ++k) graphics->PaintImageFrame(images[k], buttons[k], FrameOf(k), &blend);
  return true;
}
