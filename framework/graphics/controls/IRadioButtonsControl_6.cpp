/*
 * Shows five image buttons in a row, laid out once in the constructor, and selects among them with
 * the shared press and value functions of IRadioButtonsControl_3.
 */
#include "framework/graphics/controls/IRadioButtonsControl_6.h"

#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/RadioButtonLayout.h"
#include "framework/graphics/core/IGraphics.h"

IRadioButtonsControl_6::IRadioButtonsControl_6(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                               const ISkinImage (&slots)[kImages])
    : IControl(plug, bounds, paramIndex) {
  for (int i = 0; i < kImages; ++i) images[i] = slots[i];
  // The images must be copied first, because images[0] gives each button its size.
  RadioButtonLayout(bounds, kButtons, images[0], IRadioButtonsControl_3::kRow, false, buttons);
}

void IRadioButtonsControl_6::HandlePress(int x, int y, const IMouseKeys& keys) {
  IRadioButtonsControl_3::PressGroup(*this, buttons, kButtons, x, y, keys);
}

bool IRadioButtonsControl_6::Paint(IGraphics* graphics) {
  // A value of 0.6 gives 4 x 0.6 + 0.5 = 2.9, so button 2 is lit.
  const int lit = IRadioButtonsControl_3::LitButton(kButtons, value);
  for (int i = 0; i < kButtons; ++i) graphics->PaintImageFrame(images[i], buttons[i], i == lit ? 2 : 1, &blend);
  return true;
}
