/*
 * Keeps five button rectangles and their images in step with the control's bounds, and turns the
 * parameter value into the one lit image. The press and lit-button rules come from
 * IRadioButtonsControl_3's static helpers. Construction and scaling both end in LayoutButtons, so
 * presses and painting read the same rectangles.
 */
#include "products/Brivant/controls/IRadioButtonsControl_5.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/RadioButtonLayout.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IResizeLayout.h"
#include "framework/graphics/core/SkinFrames.h"

IRadioButtonsControl_5::IRadioButtonsControl_5(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                               const ISkinImage& image1, const ISkinImage& image2,
                                               const ISkinImage& image3, const ISkinImage& image4,
                                               const ISkinImage& image5, int32_t direction, bool reverse)
    : IControl(plug, IResizeLayout::FromBounds(bounds), paramIndex),
      images{image1, image2, image3, image4, image5},
      imagesUnscaled{image1, image2, image3, image4, image5},
      reverse(reverse),
      direction(direction) {
  LayoutButtons();
}

void IRadioButtonsControl_5::LayoutButtons() noexcept {
  // Only the first image is given to the layout, so the other four must match its size to fit
  // their rectangles.
  RadioButtonLayout(drawBounds, buttonCount, images[0], direction, reverse, buttons);
}

void IRadioButtonsControl_5::SetScale(double scaleX, double scaleY) {
  IControl::SetScale(scaleX, scaleY);
  IGraphics* graphics = plug ? plug->editor : nullptr;
  // Scaling starts from the unscaled copies, so repeated changes do not add up. The layout runs
  // last because it reads the new bounds and image.
  for (int i = 0; i < buttonCount; ++i) images[i] = RescaleSkinImage(graphics, imagesUnscaled[i], scaleX, scaleY);
  SetBounds(ComputeScaledBounds());
  LayoutButtons();
}

void IRadioButtonsControl_5::HandlePress(int x, int y, const IMouseKeys& keys) {
  IRadioButtonsControl_3::PressGroup(*this, buttons, buttonCount, x, y, keys);
}

bool IRadioButtonsControl_5::Paint(IGraphics* graphics) {
  const int lit = IRadioButtonsControl_3::LitButton(buttonCount, value);
  // Frame 1 is unlit and frame 2 is lit.
  for (int i = 0; i < buttonCount; ++i) graphics->PaintImageFrame(images[i], buttons[i], i == lit ? 2 : 1, &blend);
  return true;
}
