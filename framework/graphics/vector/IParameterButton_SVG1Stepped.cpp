/*
 * Replaces the drag and wheel arithmetic of IParameterButton_SVG1 with KnobStepping, which is
 * given the parameter so that it can work in plain units. Results are sent through the inherited
 * RefreshMarked.
 */
#include "framework/graphics/vector/IParameterButton_SVG1Stepped.h"

#include "framework/core/IFxBase.h"

IParameterButton_SVG1Stepped::IParameterButton_SVG1Stepped(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                                           VectorArt* shape, double normalStep, double fineStep,
                                                           double coarseStep)
    : IParameterButton_SVG1(plug, bounds, paramIndex, shape) {
  stepping.normalStep = normalStep;
  stepping.shiftStep = fineStep;
  stepping.controlStep = coarseStep;
  // Geared finer than the knobs: a drag over the field's size moves 1 / (20 x gearing) of the range.
  stepping.normalGear = 20.0;
  // By the same rule, with the inherited gearing of 4, such a drag moves 1/80 of the range
  // normally, 1/400 with shift and 1/2 with control.
  stepping.shiftGear = 100.0;
  stepping.controlGear = 0.5;
}

void IParameterButton_SVG1Stepped::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  value = stepping.Drag(plug ? plug->ParameterAt(paramIndex) : nullptr, value, dx, dy, drawBounds, 0, gearing, keys);
  RefreshMarked();
}

void IParameterButton_SVG1Stepped::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  value = stepping.Wheel(plug ? plug->ParameterAt(paramIndex) : nullptr, value, keys, delta);
  RefreshMarked();
}
