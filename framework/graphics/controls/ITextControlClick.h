#pragma once
// A clickable text: a press reports the command code to the plug-in, whatever its sign; while
// greyed the text is drawn at half its alpha.
#include <cstdint>

#include "framework/graphics/controls/ITextControlExt.h"

class ITextControlClick : public ITextControlExt {
 public:
  ITextControlClick(IFxBase* plug, const IBounds& bounds, const IFontStyle& style, const char* text,
                    int32_t commandCode);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  int32_t commandCode;
};
