#pragma once
// The knob with value read-out whose drag and wheel move the parameter's plain value in whole
// steps (the shift step fine, the control step coarse): a drag collects the movement over the
// drag length until it crosses the next step boundary. Painting, hover, double click and value
// entry are those of IKnobMultiControlText_New.
#include <cstdint>

#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/KnobStepping.h"

class IKnobMultiControlText_Stepped : public IKnobMultiControlText_New {
 public:
  IKnobMultiControlText_Stepped(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                                const IFontStyle& style, const IArgbColour& textBackground, bool showLabel,
                                int32_t direction, double gearing, int32_t dragLength, double normalStep,
                                double shiftStep, double controlStep);
  // Vertical, with the unit label, dragging over the knob's size.
  IKnobMultiControlText_Stepped(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                                const IFontStyle& style, const IArgbColour& textBackground, double gearing,
                                double normalStep, double shiftStep, double controlStep);
  // Placed by an anchored layout, following the GUI scale.
  IKnobMultiControlText_Stepped(IFxBase* plug, const IResizeLayout& layout, int paramIndex, const ISkinImage& image,
                                const IFontStyle& style, const IArgbColour& textBackground, bool showLabel,
                                int32_t direction, double gearing, int32_t dragLength, double normalStep,
                                double shiftStep, double controlStep);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;

  KnobStepping stepping;
};
