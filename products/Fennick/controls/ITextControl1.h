#pragma once
// A read-out text whose parameter index is its click code: greying, hiding and the editor's
// parameter pushes reach it as if it were bound to that parameter, and a press reports the code
// to the plug-in. A negative code (a read-out without a command) makes the press do nothing.
#include <cstdint>

#include "framework/graphics/controls/ITextControl.h"

class ITextControl1 : public ITextControl {
 public:
  ITextControl1(IFxBase* plug, const IBounds& bounds, int32_t clickCode, const IFontStyle& style, const char* text);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  // The text and its colour, each repainted only when it changed.
  void ShowText(const char* text, const IArgbColour& colour);
};
