/*
 * Runs a group of three image buttons and supplies the value arithmetic and press handling that
 * other radio groups share as static functions. The control's value is the only record of the
 * selection: a press writes ButtonValue into it, and Paint finds the lit button again with
 * LitButton. A change of scale rebuilds images and positions.
 */
#include "framework/graphics/controls/IRadioButtonsControl_3.h"

#include <algorithm>

#include "framework/core/IFxBase.h"
#include "framework/graphics/controls/RadioButtonLayout.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

IRadioButtonsControl_3::IRadioButtonsControl_3(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                               const ISkinImage& image1, const ISkinImage& image2,
                                               const ISkinImage& image3, int32_t orientation, bool reverse)
    : IControl(plug, IResizeLayout::FromBounds(bounds), paramIndex),
      images{image1, image2, image3},
      unscaledImages{image1, image2, image3},
      reverse(reverse),
      orientation(orientation) {
  // The buffer hands out untyped memory, so each entry is set to an empty IBounds before the
  // layout. RadioButtonLayout receives the control itself and therefore runs after the members are
  // initialised.
  if (buttons.Resize(kButtons * static_cast<int>(sizeof(IBounds)), false)) {
    for (int i = 0; i < kButtons; ++i) ButtonBounds()[i] = IBounds();
    RadioButtonLayout(this);
  }
}

void IRadioButtonsControl_3::SetButtonBounds(int index, const IBounds& bounds) noexcept {
  // An index beyond buttonCount or beyond what the buffer holds is ignored, so raising buttonCount
  // alone cannot cause a write past the end. SetScale lays the buttons out again and replaces
  // bounds set here.
  if (index >= 0 && index < std::min<int>(buttonCount, buttons.Size() / sizeof(IBounds))) ButtonBounds()[index] = bounds;
}

int IRadioButtonsControl_3::LitButton(int count, double value) noexcept {
  if (count <= 1) return 0;
  // Adding 0.5 and truncating rounds to the nearest button: of three, a value of 0.2 gives 0.9 and
  // lights 0, while 0.3 gives 1.1 and lights 1. The clamp catches values outside 0 to 1.
  return std::clamp(static_cast<int>((count - 1) * value + 0.5), 0, count - 1);
}

double IRadioButtonsControl_3::ButtonValue(int count, int index) noexcept {
  // Button 1 of 3 gives 0.5, which LitButton turns back into 1. A group of one would divide by
  // zero, hence the separate case.
  return count <= 1 ? 0.0 : static_cast<double>(index) / (count - 1);
}

void IRadioButtonsControl_3::SetScale(double newScaleX, double newScaleY) {
  IControl::SetScale(newScaleX, newScaleY);
  IGraphics* graphics = plug ? plug->editor : nullptr;
  for (int i = 0; i < kButtons; ++i) images[i] = RescaleSkinImage(graphics, unscaledImages[i], newScaleX, newScaleY);
  // The bounds and the images come before the layout, since the buttons are placed inside the
  // rescaled bounds.
  SetBounds(ComputeScaledBounds());
  RadioButtonLayout(this);
}

void IRadioButtonsControl_3::PressGroup(IControl& group, const IBounds* buttons, int count, int x, int y,
                                        const IMouseKeys& keys) {
  // With Alt held but no default to restore, the press falls through: the entry test below fails
  // on Alt, so the button under the mouse is selected as by a plain press.
  if (keys.A && group.HasDefault()) {
    group.value = group.defaultValue;
    group.RefreshValue(true);
    return;
  }
  if (!keys.A && keys.R) {
    group.PromptParameterEntry();
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (buttons[i].Contains(x, y)) {
      group.value = ButtonValue(count, i);
      break;
    }
  }
  group.RefreshValue(true);
}

void IRadioButtonsControl_3::HandlePress(int x, int y, const IMouseKeys& keys) {
  PressGroup(*this, ButtonBounds(), std::min<int>(buttonCount, buttons.Size() / sizeof(IBounds)), x, y, keys);
}

bool IRadioButtonsControl_3::Paint(IGraphics* graphics) {
  const int count = std::min<int>(buttonCount, buttons.Size() / sizeof(IBounds));
  const int lit = LitButton(buttonCount, value);
  for (int i = 0; i < count; ++i)
    graphics->PaintImageFrame(images[std::min(i, kButtons - 1)], ButtonBounds()[i], i == lit ? 2 : 1, &blend);
  return true;
}
