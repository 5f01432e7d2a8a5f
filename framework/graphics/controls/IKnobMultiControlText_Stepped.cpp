/*
 * Gives the knob with the hover read-out a drag and wheel that move in whole steps. Both handlers
 * look up the parameter, let stepping work out the new value from the current one, then store and
 * send it. The stepping object lives as long as the knob and gathers drag movement between calls,
 * so a press may have to clear it before the next drag. Everything else runs through the base
 * class, including its split between fixed and GUI-scaled knobs.
 */
#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/controls/ValueGestures.h"

IKnobMultiControlText_Stepped::IKnobMultiControlText_Stepped(IFxBase* plug, int x, int y, int paramIndex,
                                                             const ISkinImage& image, const IFontStyle& style,
                                                             const IArgbColour& textBackground, bool showLabel,
                                                             int32_t direction, double gearing, int32_t dragLength,
                                                             double normalStep, double shiftStep, double controlStep)
    : IKnobMultiControlText_New(plug, x, y, paramIndex, image, style, textBackground, showLabel, direction, gearing),
      stepping{normalStep, shiftStep, controlStep, dragLength, 0.0} {}

// Fills in showLabel true, direction 0 and a drag length of -1, which selects dragging over the
// knob's own size.
IKnobMultiControlText_Stepped::IKnobMultiControlText_Stepped(IFxBase* plug, int x, int y, int paramIndex,
                                                             const ISkinImage& image, const IFontStyle& style,
                                                             const IArgbColour& textBackground, double gearing,
                                                             double normalStep, double shiftStep, double controlStep)
    : IKnobMultiControlText_Stepped(plug, x, y, paramIndex, image, style, textBackground, true, 0, gearing, -1,
                                    normalStep, shiftStep, controlStep) {}

// Goes through the base's layout constructor, so followsGuiScale stays true; that also decides how
// HandlePress treats the accumulator.
IKnobMultiControlText_Stepped::IKnobMultiControlText_Stepped(IFxBase* plug, const IResizeLayout& layout,
                                                             int paramIndex, const ISkinImage& image,
                                                             const IFontStyle& style,
                                                             const IArgbColour& textBackground, bool showLabel,
                                                             int32_t direction, double gearing, int32_t dragLength,
                                                             double normalStep, double shiftStep, double controlStep)
    : IKnobMultiControlText_New(plug, layout, paramIndex, image, style, textBackground, showLabel, direction,
                                gearing),
      stepping{normalStep, shiftStep, controlStep, dragLength, 0.0} {}

void IKnobMultiControlText_Stepped::HandlePress(int x, int y, const IMouseKeys& keys) {
  // Drops the part of a step left from the last drag, so that a new one starts from zero and does
  // not cross a boundary early. A knob that follows the GUI scale keeps its remainder across
  // presses.
  if (!followsGuiScale) stepping.accumulator = 0.0;
  IKnobMultiControlText_New::HandlePress(x, y, keys);
}

void IKnobMultiControlText_Stepped::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  // Without a plug the parameter is passed as null. Direction and gearing are handed over
  // unmodified together with the keys, unlike the base drag, which applies ModifiedGearing first.
  value = stepping.Drag(plug ? plug->ParameterAt(paramIndex) : nullptr, value, dx, dy, drawBounds, direction, gearing,
                        keys);
  RefreshValue(true);
}

void IKnobMultiControlText_Stepped::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  // Storing and sending both run inside the callback, as in the base wheel; only the way the new
  // value is found differs.
  WithEditorMouseDown(plug, [&] {
    value = stepping.Wheel(plug ? plug->ParameterAt(paramIndex) : nullptr, value, keys, delta);
    RefreshValue(true);
  });
}
