#pragma once
// The display text of a parameter's current value, optionally followed by a blank and its unit
// label, in the control's text style. A left or right press, or a double click, opens the
// value entry.
#include "framework/graphics/controls/ITextControl.h"

class ICaptionControl : public ITextControl {
 public:
  ICaptionControl(IFxBase* plug, const IBounds& bounds, int paramIndex, const IFontStyle& style, bool showLabel);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  // Draws nothing unless bound to an existing parameter.
  bool Paint(IGraphics* graphics) override;

  bool showLabel;
};
