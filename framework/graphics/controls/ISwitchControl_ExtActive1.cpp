/*
 * Turns mouse buttons and modifier keys into the next normalised value of a switch whose number of
 * states comes from the parameter's range. The current state is read from the parameter if there
 * is one, otherwise from value.
 */
#include "framework/graphics/controls/ISwitchControl_ExtActive1.h"

#include <cmath>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"

void ISwitchControl_ExtActive1::HandlePress(int, int, const IMouseKeys& keys) {
  const IParamValue* param = plug ? plug->ParameterAt(paramIndex) : nullptr;
  // A range of 0 to 2 gives 3 states and a step of 0.5.
  const int states = param ? static_cast<int>(std::lround(param->maximum - param->minimum)) + 1 : 0;
  const double step = states < 2 ? 1.0 : 1.0 / (states - 1);
  const double current = param ? param->GetNormalized() : value;
  const bool on = current > step / 2;
  double next = current;
  if (keys.L && !keys.C && !keys.A) {
    next = current + step;
    // The slack keeps a sum that rounding puts just above 1 from wrapping before the last state is
    // reached.
    if (next > 1.001) next = 0;
  } else if (keys.L && keys.A && !keys.C && states > 1) {
    next = on ? 0.0 : 1.0;
  } else if (keys.L && keys.C && states > 1) {
    // Ctrl decides when Alt is held as well.
    next = on ? 0.0 : step;
  } else if (keys.R && !keys.L) {
    next = current - step;
    if (next < -0.001) next = 1;
  } else {
    // Other combinations, such as Alt or Ctrl on a switch with fewer than two states, send
    // nothing.
    return;
  }
  value = next;
  RefreshValue(true);
}
