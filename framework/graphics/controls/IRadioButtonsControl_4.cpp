/*
 * Places four image buttons in a row at construction and leaves selection to the static functions
 * of IRadioButtonsControl_3. Drawing and hit test share the buttons array, so a button reacts
 * where it is drawn.
 */
#include "framework/graphics/controls/IRadioButtonsControl_4.h"

#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/RadioButtonLayout.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

IRadioButtonsControl_4::IRadioButtonsControl_4(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                               const ISkinImage& image1, const ISkinImage& image2,
                                               const ISkinImage& image3, const ISkinImage& image4, Spacing spacing)
    : IControl(plug, bounds, paramIndex), images{image1, image2, image3, image4} {
  if (spacing == kSpread) {
    const IBounds first = ImageFrameBounds(0, 0, images[0]);
    // With bounds 200 wide and a first image 35 wide, the gap is (200 - 140) / 3 = 20.
    const int gap = (bounds.Width() - kButtons * first.Width()) / (kButtons - 1);
    LayOutButtons(bounds, kButtons, first.Width(), first.Height(), true, false, gap, buttons);
    return;
  }
  // At the fixed pitch the bounds give only the starting corner: from a left edge of 10 the
  // buttons start at 10, 58, 106 and 154.
  for (int k = 0; k < kButtons; ++k)
    buttons[k] = ImageFrameBounds(bounds.left + kButtonPitch * k, bounds.top, ImageOf(k));
}

void IRadioButtonsControl_4::HandlePress(int x, int y, const IMouseKeys& keys) {
  IRadioButtonsControl_3::PressGroup(*this, buttons, buttonCount, x, y, keys);
}

bool IRadioButtonsControl_4::Paint(IGraphics* graphics) {
  // Press and painting both go by buttonCount, which must not exceed kButtons, the size of the
  // array. Lowered to 3, the buttons stand for 0, 0.5 and 1.
  const int lit = IRadioButtonsControl_3::LitButton(buttonCount, value);
  for (int k = 0; k < buttonCount; ++k) graphics->PaintImageFrame(ImageOf(k), buttons[k], k == lit ? 2 : 1, &blend);
  return true;
}
