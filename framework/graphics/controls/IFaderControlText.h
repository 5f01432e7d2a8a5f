#pragma once
// A fader with a value read-out in a 14-pixel strip at its bottom (shifted sideways by the text
// offset), shown while the pointer is over it: the display text and the unit label over a dark
// box, or "-INF" and the label at the fader's zero end when asked. Alt-click restores the
// default, a right click opens value entry over the strip, a plain press resends the value, a
// double click restores the default; a wheel notch moves it by 0.01 (0.001 with shift, 0.05
// with control).
#include "framework/graphics/controls/IFaderControl_New.h"
#include "framework/graphics/core/IArgbColour.h"

class IFaderControlText : public IFaderControl_New {
 public:
  static constexpr int kTextHeight = 14;

  IFaderControlText(IFxBase* plug, int x, int y, int trackLength, int extraLength, int textOffset, int paramIndex,
                    const ISkinImage& handleImage, const IFontStyle& style, bool horizontal, bool handleOnly,
                    bool minusInfAtZero);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  void HandleHover(int x, int y, const IMouseKeys& keys) override;
  void HandleHoverEnd() override;
  bool Paint(IGraphics* graphics) override;

  // The read-out for the current value into out (kReadoutTextLength + 1); "" when the parameter
  // has no display text.
  void ReadoutText(char* out) const noexcept;

  IBounds textBounds;
  IBounds entryBounds;
  IArgbColour textBackground{191, 36, 36, 36};
  bool minusInfAtZero;
  bool hover = false;
};
