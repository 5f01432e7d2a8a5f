#pragma once
// The coloured-bar button whose wheel moves the parameter's plain value in whole steps (the
// shift step fine, the control step coarse), snapped to the step's grid first.
#include <cstdint>

#include "framework/graphics/controls/IParameterButton_ColoredBar.h"

class IParameterButton_ColoredBarStepped : public IParameterButton_ColoredBar {
 public:
  IParameterButton_ColoredBarStepped(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& background,
                                     const IFontStyle& style, const IArgbColour& barColour, bool showBar,
                                     bool compact, bool ratioText, bool horizontal, double gearing, int32_t stepCount,
                                     double normalStep, double shiftStep, double controlStep);

  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;

  int32_t stepCount;  // kept for the product; the button does not use it
  double normalStep;
  double shiftStep;
  double controlStep;
};
