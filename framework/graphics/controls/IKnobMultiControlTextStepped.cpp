/*
 * Draws a filmstrip knob with its parameter's display text and changes the value by plain or
 * stepped gestures. Drag and wheel hand the current value to the stepping or plain-drag helpers,
 * store what comes back and send it. The constructor lays out image and text in unscaled form and
 * keeps copies; SetScale rebuilds the image, both rectangles, the font and the drag length from
 * these.
 */
#include "framework/graphics/controls/IKnobMultiControlTextStepped.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/controls/ValueGestures.h"
#include "framework/graphics/controls/ValueReadout.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

IKnobMultiControlTextStepped::IKnobMultiControlTextStepped(IFxBase* plug, const IBounds& bounds, int paramIndex,
                                                           const ISkinImage& image, const IFontStyle& style,
                                                           int textOffset, int32_t direction, double gearing,
                                                           int32_t dragLength, double normalStep, double shiftStep,
                                                           double controlStep, bool steppedDrag)
    : IKnobControlExt(plug, bounds, paramIndex, direction, gearing),
      image(image),
      stepping{normalStep, shiftStep, controlStep, dragLength, 0.0},
      steppedDrag(steppedDrag),
      unscaledImage(image),
      unscaledStyle(style),
      unscaledDragLength(dragLength) {
  textStyle = style;
  // The unscaled style keeps no font pointer, so each rescale starts from the style's description
  // and not from a font made for another size.
  unscaledStyle.font = nullptr;
  const IBounds frame = ImageFrameBounds(drawBounds.left, drawBounds.top, image);
  frameBounds = frame;
  // The text is placed by its offset from the top and is one font size high: offset 40 and size 12
  // cover 40 to 52.
  textBounds = IBounds(drawBounds.left, drawBounds.top + textOffset, drawBounds.right,
                       drawBounds.top + textOffset + style.size);
  unscaledFrameBounds = frameBounds;
  unscaledTextBounds = textBounds;
  valueEntryDisabled = false;
}

void IKnobMultiControlTextStepped::SetScale(double newScaleX, double newScaleY) {
  IControl::SetScale(newScaleX, newScaleY);
  IGraphics* graphics = plug ? plug->editor : nullptr;
  // Everything below is derived from the unscaled copies, so a second scale change replaces the
  // first and does not multiply with it.
  image = RescaleSkinImage(graphics, unscaledImage, newScaleX, newScaleY);
  frameBounds = ScaleBoundsByGui(graphics, unscaledFrameBounds);
  textBounds = ScaleBoundsByGui(graphics, unscaledTextBounds);
  textStyle = RescaleFontStyle(unscaledStyle, newScaleY);
  // The drag length follows the vertical scale, even for a horizontal knob: 150 at 1.5 becomes
  // 225.
  stepping.dragLength = static_cast<int32_t>(unscaledDragLength * newScaleY);
}

void IKnobMultiControlTextStepped::HandlePress(int x, int y, const IMouseKeys& keys) {
  PressValueControl(*this, x, y, keys, textBounds);
}

void IKnobMultiControlTextStepped::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  // The stepped drag takes the parameter, or null without a plug-in, and the unmodified gearing
  // with the keys; the plain drag gets a gearing already adjusted for the keys.
  if (steppedDrag)
    value = stepping.Drag(plug ? plug->ParameterAt(paramIndex) : nullptr, value, dx, dy, drawBounds, direction,
                          gearing, keys);
  else
    value = PlainDragValue(value, dx, dy, drawBounds, direction, ModifiedGearing(gearing, keys));
  RefreshValue(true);
}

void IKnobMultiControlTextStepped::HandleDoubleClick(int, int, const IMouseKeys&) {
  value = defaultValue;
  RefreshValue(true);
}

void IKnobMultiControlTextStepped::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  // The wheel uses the stepping helper even when steppedDrag is off, and sets and sends the value
  // within the mouse-down wrapper.
  WithEditorMouseDown(plug, [&] {
    value = stepping.Wheel(plug ? plug->ParameterAt(paramIndex) : nullptr, value, keys, delta);
    RefreshValue(true);
  });
}

bool IKnobMultiControlTextStepped::Paint(IGraphics* graphics) {
  graphics->PaintImageFrame(image, frameBounds, FrameFromValue(image.frames, value), &blend);
  char display[kDisplayTextLength + 1];
  ParameterDisplayText(plug, paramIndex, display);
  // Without display text the knob is complete with its image alone.
  if (!*display) return true;
  IFontStyle drawn = GreyedFontStyle(textStyle, greyed);
  // PaintText takes the style and box by address, so it gets local copies and the stored layout
  // stays as it was.
  IBounds box = textBounds;
  graphics->PaintText(&drawn, display, &box, false);
  return true;
}
