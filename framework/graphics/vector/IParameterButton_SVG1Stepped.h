#pragma once
// The vector-drawn value field stepped in the parameter's plain units: a drag collects movement
// until the value reaches the next step (normal, fine with shift, coarse with control), and a
// wheel notch moves one step from the value snapped to the step.
#include "framework/graphics/controls/KnobStepping.h"
#include "framework/graphics/vector/IParameterButton_SVG1.h"

class IParameterButton_SVG1Stepped : public IParameterButton_SVG1 {
 public:
  IParameterButton_SVG1Stepped(IFxBase* plug, const IBounds& bounds, int paramIndex, VectorArt* shape,
                               double normalStep, double fineStep, double coarseStep);

  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;

  KnobStepping stepping;
};
