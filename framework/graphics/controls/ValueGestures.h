#pragma once
// The value arithmetic that the knob, fader and button controls share: how the modifier keys
// gear a drag and size a wheel notch, the drag that moves by the distance over the control's
// size, and the snap of a plain value to a grid of steps.
#include <cstdint>

#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/IMouseKeys.h"

class IControl;
class IFxBase;
class IParamValue;

// The gearing ten times finer with shift, else twice as coarse with control.
double ModifiedGearing(double gearing, const IMouseKeys& keys) noexcept;

// One wheel notch in normalised units: 0.01, 0.001 with shift, else 0.05 with control.
double WheelIncrement(const IMouseKeys& keys) noexcept;

// The shift step with shift held, else the control step with control held, else the normal one.
double ChooseStep(const IMouseKeys& keys, double normal, double shiftStep, double controlStep) noexcept;

// The value lowered by dy over the bounds' height (direction 0) or by dx over their width (any
// other direction), divided by the gearing. Bounds without extent along the drag leave it alone.
double PlainDragValue(double value, int dx, int dy, const IBounds& bounds, int32_t direction, double gearing) noexcept;

// The normalised value whose plain value is value's snapped to the nearest multiple of step
// (halfway goes up), moved by delta steps and held in the parameter's range. Without a positive
// step there is no grid: the value is returned unchanged.
double SnappedStepValue(const IParamValue& param, double value, double step, int delta) noexcept;

// The press of the value controls: with alt the default value (nothing without one), with the
// right button value entry in the entry bounds, else the control's drag over no distance, which
// sends the unchanged value.
void PressValueControl(IControl& control, int x, int y, const IMouseKeys& keys, const IBounds& entryBounds);

// The double click of the value controls: value entry in the entry bounds when the control is
// set to enter values that way, else the default value (nothing without one).
void DoubleClickValueControl(IControl& control, bool entersValue, const IBounds& entryBounds);

// Sets the editor's mouse-down flag around a change the plug-in should see as made with the
// mouse held (a wheel step), then clears it.
template <class Change>
void WithEditorMouseDown(IFxBase* plug, Change change);

// The editor's mouse-down flag; no editor, nothing.
void SetEditorMouseDown(IFxBase* plug, bool down) noexcept;

template <class Change>
void WithEditorMouseDown(IFxBase* plug, Change change) {
  SetEditorMouseDown(plug, true);
  change();
  SetEditorMouseDown(plug, false);
}
