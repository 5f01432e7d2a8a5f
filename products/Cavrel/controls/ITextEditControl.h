#pragma once
// An editable label bound to a parameter: a faint white field with its text, which a press
// opens for typing over its bounds. A confirmed text is the control's, and the bound parameter
// is sent, as one edit, so the plug-in takes the text from the control (CopyText) when it hears
// of it. Placed by the anchored layout of its bounds, it draws at its unscaled text size times
// the GUI scale.
//
// Editor thread only, as every control: a text restored elsewhere (a state reader on the host's
// thread) is left in a TextHandover (framework/core/TextHandover.h) that the product's refresh
// tick empties into SetText.
#include "framework/core/HeapString.h"
#include "framework/graphics/core/IControl.h"

class ITextEditControl : public IControl {
 public:
  static constexpr int kEntryLengthLimit = 255;

  ITextEditControl(IFxBase* plug, const IBounds& bounds, int paramIndex, const IFontStyle& style, const char* text);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;
  // The typed text, then the parameter sent.
  void AcceptTextEntry(const char* text) override;
  // A different text is taken and drawn; the plug-in hears nothing of it.
  void SetText(const char* text) override;

  HeapString CopyText() const { return HeapString(&text); }

  HeapString text;
  IFontStyle unscaledStyle;
};
