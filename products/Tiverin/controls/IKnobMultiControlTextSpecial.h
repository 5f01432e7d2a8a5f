#pragma once
// A filmstrip knob with its value text in a strip below the image: the parameter's display text,
// drawn never, while the pointer is over the knob, or always, optionally over a dark box and
// with the unit label (then "-INF" for the bottom of the range when asked). A vertical drag moves
// the value by the distance over the control's height divided by the gearing (ten times finer
// with Shift, twice as coarse with Control), up raising it; a horizontal one by the distance over
// the width, right raising it. A wheel notch moves it by 0.01 (0.001 with Shift, 0.05 with
// Control). Alt-click and double-click restore the default, a right click opens value entry over
// the text strip. Tiverin's crossover knobs.
#include <cstdint>

#include "framework/graphics/controls/IKnobControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IKnobMultiControlTextSpecial : public IKnobControl {
 public:
  enum TextMode : int32_t { kTextNever = 0, kTextWhileHovered = 1, kTextAlways = 2 };
  static constexpr double kGearing = 4.0;

  // The image at the bounds' top left; the text strip as high as the style's size at their bottom.
  IKnobMultiControlTextSpecial(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage& image,
                               const IFontStyle& style, bool minusInfinity, int32_t textMode, bool box, bool label);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  void HandleHover(int x, int y, const IMouseKeys& keys) override;
  void HandleHoverEnd() override;
  bool Paint(IGraphics* graphics) override;

  // The text Paint draws for the parameter's value ("" for none).
  void ValueText(char* out) const noexcept;

  ISkinImage image;
  IBounds imageBounds;
  IBounds textBounds;
  bool hover = false;
  bool minusInfinity;
  int32_t textMode;
  bool box;
  bool label;
};
