#pragma once
// The text label of editors that rescale: placed by the anchored layout of its bounds, it draws
// at the text size of its unscaled style times the GUI scale.
#include "framework/graphics/controls/ITextControl.h"

class ITextControlExt : public ITextControl {
 public:
  ITextControlExt(IFxBase* plug, const IBounds& bounds, const IFontStyle& style, const char* text);

  void SetScale(double scaleX, double scaleY) override;

  IFontStyle unscaledStyle;
};
