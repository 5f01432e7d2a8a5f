#pragma once
// The stepped drag and wheel of the stepped knobs. Steps are in the parameter's plain units
// (the shift step the fine one, the control step the coarse one). A drag collects the pointer's
// movement over the drag length until it reaches the next step boundary, then the value jumps
// one step and the collection starts again, so a slow drag is not lost.
#include <cstdint>

#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/IMouseKeys.h"

class IParamValue;

struct KnobStepping {
  double normalStep = 1.0;
  double shiftStep = 0.1;
  double controlStep = 3.0;
  int32_t dragLength = -1;  // pixels; -1 the larger of the control's width and height
  double accumulator = 0.0;
  // The gearing's factors without a key, with shift and with control.
  double normalGear = 2.0;
  double shiftGear = 10.0;
  double controlGear = 0.5;

  // The value after a drag of (dx, dy) on a control of these bounds: up and right raise it.
  // Without a parameter, a positive step or a length to drag over the value stays.
  double Drag(const IParamValue* param, double value, int dx, int dy, const IBounds& bounds, int32_t direction,
              double gearing, const IMouseKeys& keys) noexcept;
  // The value moved by delta notches of the step the keys choose, snapped to its grid first.
  double Wheel(const IParamValue* param, double value, const IMouseKeys& keys, int delta) const noexcept;
};
