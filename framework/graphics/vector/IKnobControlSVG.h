#pragma once
// The base of the vector-drawn value fields: a control bound to a parameter, placed by bounds
// that follow the GUI scale, with the gearing of its drags.
#include "framework/graphics/core/IControl.h"

class IKnobControlSVG : public IControl {
 public:
  double gearing;

 protected:
  IKnobControlSVG(IFxBase* plug, const IResizeLayout& layout, int paramIndex, double gearing);
};
