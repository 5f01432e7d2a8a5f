#include "products/Fennick/controls/ISwitchControl2.h"

#include "framework/graphics/core/SkinFrames.h"

void ISwitchControl2::HandlePress(int, int, const IMouseKeys& keys) {
  if (keys.R) {
    const double step = image.frames < 2 ? 1.0 : 1.0 / (image.frames - 1);
    value -= step;
    // A step short of 0 by rounding still lands on the first frame.
    if (value < -0.001) value = 1.0;
    if (value < 0) value = 0;
  } else {
    value = StepSwitchValue(image.frames, value);
  }
  RefreshValue(true);
}
