#pragma once
// A parameter button whose wheel steps in the parameter's plain units: the value snaps to the
// nearest multiple of the step (halfway goes up) and moves by the notches. The step is the fine
// one with shift, the coarse one with control. It drags like the plain button; the drag length
// is kept for the stepped drags of the knob library.
#include <cstdint>

#include "framework/graphics/controls/IParameterButtonExt.h"

class IParameterButtonExtStepped : public IParameterButtonExt {
 public:
  IParameterButtonExtStepped(IFxBase* plug, const IBounds& bounds, int paramIndex, const IFontStyle& style,
                             int32_t direction, double gearing, int32_t dragLength, double wheelStep,
                             double fineWheelStep, double coarseWheelStep);

  void SetScale(double scaleX, double scaleY) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;

  double wheelStep;
  double fineWheelStep;
  double coarseWheelStep;
  int32_t dragLength;  // unscaled drag length times the GUI scale y; -1 drags by the control's size
  int32_t unscaledDragLength;
};
