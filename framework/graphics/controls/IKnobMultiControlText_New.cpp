/*
 * Draws a filmstrip knob and, while hover is set, a read-out strip along its bottom edge. The
 * hover handlers only switch that flag and refresh, and Paint tests it; drag, wheel and double
 * click change value and send it. Both constructors end up in the layout one, which keeps unscaled
 * copies of the image, rectangles and style. SetScale derives the current ones from these copies,
 * but only while followsGuiScale is set.
 */
#include "framework/graphics/controls/IKnobMultiControlText_New.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/controls/ValueGestures.h"
#include "framework/graphics/controls/ValueReadout.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

namespace {

// Turns position and size into edges: left 10 and width 40 give a right edge of 50.
IBounds LayoutBounds(const IResizeLayout& layout) {
  return IBounds(layout.left.value, layout.top.value, layout.left.value + layout.width.value,
                 layout.top.value + layout.height.value);
}

}  // namespace

// Delegates to the layout constructor, which sets followsGuiScale to true, so the flag has to be
// cleared in the body afterwards. From then on SetScale stops after the base call and presses take
// the PressValueControl path.
IKnobMultiControlText_New::IKnobMultiControlText_New(IFxBase* plug, int x, int y, int paramIndex,
                                                     const ISkinImage& image, const IFontStyle& style,
                                                     const IArgbColour& textBackground, bool showLabel,
                                                     int32_t direction, double gearing)
    : IKnobMultiControlText_New(plug, FrameBoundsAt(x, y, image), paramIndex, image, style, textBackground,
                                showLabel, direction, gearing) {
  // Placed by bounds, it keeps its place on a GUI rescale.
  followsGuiScale = false;
  resizable = false;
}

IKnobMultiControlText_New::IKnobMultiControlText_New(IFxBase* plug, const IResizeLayout& layout, int paramIndex,
                                                     const ISkinImage& image, const IFontStyle& style,
                                                     const IArgbColour& textBackground, bool showLabel,
                                                     int32_t direction, double gearing)
    : IKnobControlExt(plug, LayoutBounds(layout), paramIndex, direction, gearing),
      image(image),
      textBackground(textBackground),
      showLabel(showLabel),
      followsGuiScale(true),
      unscaledImage(image),
      unscaledStyle(style) {
  ApplyLayout(layout);
  textStyle = style;
  // The unscaled style keeps no font pointer, so rescaling starts from the style's description and
  // not from a font made for one size.
  unscaledStyle.font = nullptr;
  frameBounds = drawBounds;
  // The strip is one unit taller than the text size: with a bottom of 100 and a size of 12 it runs
  // from 87 to 100.
  textBounds = IBounds(drawBounds.left, drawBounds.bottom - style.size - 1, drawBounds.right, drawBounds.bottom);
  entryBounds = textBounds;
  // Taken after the rectangles are final, since SetScale replaces all three from these copies.
  unscaledFrameBounds = frameBounds;
  unscaledTextBounds = textBounds;
  unscaledEntryBounds = entryBounds;
  valueEntryDisabled = false;
}

void IKnobMultiControlText_New::SetScale(double newScaleX, double newScaleY) {
  IControl::SetScale(newScaleX, newScaleY);
  if (!followsGuiScale) return;
  IGraphics* graphics = plug ? plug->editor : nullptr;
  // Each rescale starts from the unscaled originals, so going from 1 to 2 and on to 1.5 does not
  // multiply the factors or pile up rounding.
  image = RescaleSkinImage(graphics, unscaledImage, newScaleX, newScaleY);
  frameBounds = ScaleBoundsByGui(graphics, unscaledFrameBounds);
  textBounds = ScaleBoundsByGui(graphics, unscaledTextBounds);
  entryBounds = ScaleBoundsByGui(graphics, unscaledEntryBounds);
  textStyle = RescaleFontStyle(unscaledStyle, newScaleY);
}

void IKnobMultiControlText_New::HandlePress(int x, int y, const IMouseKeys& keys) {
  // Alt opens value entry here before PressValueControl can treat it as a restore of the default.
  if (followsGuiScale && (keys.A || keys.R))
    PromptParameterEntryAt(entryBounds);
  else
    PressValueControl(*this, x, y, keys, entryBounds);
}

void IKnobMultiControlText_New::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  value = PlainDragValue(value, dx, dy, drawBounds, direction, ModifiedGearing(gearing, keys));
  RefreshValue(true);
}

void IKnobMultiControlText_New::HandleDoubleClick(int x, int y, const IMouseKeys&) {
  // The hit test uses the strip as currently scaled, whether or not the read-out is showing; a
  // click in it leaves the value alone.
  if (textBounds.Contains(x, y)) {
    PromptParameterEntryAt(entryBounds);
    return;
  }
  value = defaultValue;
  RefreshValue(true);
}

void IKnobMultiControlText_New::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  WithEditorMouseDown(plug, [&] {
    value += delta * WheelIncrement(keys);
    RefreshValue(true);
  });
}

void IKnobMultiControlText_New::HandleHover(int, int, const IMouseKeys&) {
  hover = true;
  // Hovering changes what is painted but not the value, hence false where the edits pass true.
  RefreshValue(false);
}

void IKnobMultiControlText_New::HandleHoverEnd() {
  hover = false;
  RefreshValue(false);
}

bool IKnobMultiControlText_New::Paint(IGraphics* graphics) {
  graphics->PaintImageFrame(image, frameBounds, FrameFromValue(image.frames, value), &blend);
  if (!hover) return true;
  char display[kDisplayTextLength + 1];
  ParameterDisplayText(plug, paramIndex, display);
  char text[kReadoutTextLength + 1];
  ComposeReadout(display, ParameterUnitLabel(plug, paramIndex), showLabel, text);
  // The box counts as opaque only from an alpha of 255; 254 still passes false.
  PaintReadoutBox(graphics, &textStyle, text, textBounds, textBackground, textBackground.A > 254, &blend);
  return true;
}
