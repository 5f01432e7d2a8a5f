#pragma once
// Palomet's filmstrip knob with its value under it: the frame of the value at the top left of the
// bounds (IKnobMultiControl's painting), and the parameter's display text without its unit in a
// 20-pixel strip at the bottom of the bounds, in the knob's text style; an empty text leaves the
// strip empty. The gestures are those of the framework's value controls (ValueGestures.h): a
// vertical drag geared 4 (ten times finer with Shift, twice as coarse with Control), a wheel notch
// of 0.01 (0.001 with Shift, 0.05 with Control); Alt-press or a double click restores the
// default, a right press opens value entry over the strip.
#include "framework/graphics/controls/IKnobMultiControl.h"

class IKnobMultiControlText : public IKnobMultiControl {
 public:
  static constexpr int kTextHeight = 20;

  IKnobMultiControlText(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage& image,
                        const IFontStyle& style);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  bool Paint(IGraphics* graphics) override;
  // The text the strip shows: the display text of the parameter's plain value, value texts used,
  // no unit (kDisplayTextLength + 1 characters).
  void StripText(char* out) const noexcept;

  IBounds textBounds;
};
