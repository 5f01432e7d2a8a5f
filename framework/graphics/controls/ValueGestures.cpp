/*
 * Holds the arithmetic and the press gestures that value controls share. The drag and step
 * functions only compute a normalised value and leave storing it to the caller, while the press
 * and double click helpers change the control themselves. Where both modifier keys are held, S
 * wins over C.
 */
#include "framework/graphics/controls/ValueGestures.h"

#include <cmath>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"

double ModifiedGearing(double gearing, const IMouseKeys& keys) noexcept {
  return keys.S ? gearing * 10.0 : keys.C ? gearing * 0.5 : gearing;
}

double WheelIncrement(const IMouseKeys& keys) noexcept { return keys.S ? 0.001 : keys.C ? 0.05 : 0.01; }

double ChooseStep(const IMouseKeys& keys, double normal, double shiftStep, double controlStep) noexcept {
  return keys.S ? shiftStep : keys.C ? controlStep : normal;
}

double PlainDragValue(double value, int dx, int dy, const IBounds& bounds, int32_t direction, double gearing) noexcept {
  const int size = direction == 0 ? bounds.Height() : bounds.Width();
  if (size == 0) return value;
  // Dragging 20 pixels up (dy -20) over a height of 100 at gearing 2 adds 0.1, whereas moving
  // right lowers the value. The result is not clamped here and can leave 0..1.
  return value - (direction == 0 ? dy : dx) / static_cast<double>(size) / gearing;
}

double SnappedStepValue(const IParamValue& param, double value, double step, int delta) noexcept {
  if (!(step > 0.0)) return value;
  const double plain = param.NormalizedToPlain(value);
  // Snapping comes before moving: plain 5.3 with step 0.5 is 10.6 steps, rounds to 11, and a delta
  // of 1 gives 12 steps, plain 6.0.
  return param.PlainToNormalized((std::floor(plain / step + 0.5) + delta) * step);
}

void PressValueControl(IControl& control, int x, int y, const IMouseKeys& keys, const IBounds& entryBounds) {
  // Alt is tested first, so alt with the right button restores the default instead of opening
  // value entry.
  if (keys.A) {
    if (!control.HasDefault()) return;
    control.value = control.defaultValue;
    control.RefreshValue(true);
  } else if (keys.R) {
    control.PromptParameterEntryAt(entryBounds);
  } else {
    control.HandleDrag(x, y, 0, 0, keys);
  }
}

void DoubleClickValueControl(IControl& control, bool entersValue, const IBounds& entryBounds) {
  if (entersValue) {
    control.PromptParameterEntryAt(entryBounds);
    return;
  }
  if (!control.HasDefault()) return;
  control.value = control.defaultValue;
  control.RefreshValue(true);
}

void SetEditorMouseDown(IFxBase* plug, bool down) noexcept {
  if (plug && plug->editor) plug->editor->mouseDown = down;
}
