/*
 * Turns drags, wheel turns and typed entries into a new value, each sent through RefreshMarked.
 * Presses either open value entry over the label or go to PressValueControl. The text painted is
 * formatted from the parameter's stored value and not from the control's own, so it shows what the
 * plug-in holds.
 */
#include "framework/graphics/vector/IParameterButton_SVG1.h"

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/ValueGestures.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/vector/VectorControlText.h"

IParameterButton_SVG1::IParameterButton_SVG1(IFxBase* plug, const IBounds& bounds, int paramIndex, VectorArt* shape)
    : IParameterButton_SVG1(plug, VectorControlLayout(bounds), paramIndex, shape) {}

IParameterButton_SVG1::IParameterButton_SVG1(IFxBase* plug, const IResizeLayout& layout, int paramIndex,
                                             VectorArt* shape)
    : IKnobControlSVG(plug, layout, paramIndex, kGearing), shape(shape), fieldParamIndex(paramIndex) {
  valueEntryDisabled = false;
  entryLengthLimit = 8;
}

IBounds IParameterButton_SVG1::TextBox() const noexcept { return ShapeTextBox(shape, drawBounds); }

void IParameterButton_SVG1::RefreshMarked() {
  // A wheel turn or a typed entry comes with no button held, so the flag is set just for this
  // call.
  WithEditorMouseDown(plug, [this] { RefreshValue(true); });
}

void IParameterButton_SVG1::PromptOverLabel() {
  if (const IFontStyle* style = shape ? shape->TextStyle() : nullptr) {
    textStyle = *style;
    textStyle.font = nullptr;  // the picture's fonts are not this editor's
  }
  PromptParameterEntryAt(TextBox());
}

void IParameterButton_SVG1::HandlePress(int x, int y, const IMouseKeys& keys) {
  // With alt held, a right press goes on to PressValueControl instead.
  if (keys.R && !keys.A) return PromptOverLabel();
  PressValueControl(*this, x, y, keys, TextBox());
}

// Nothing is left to do here, as each drag step has already sent its value.
void IParameterButton_SVG1::HandleRelease(int, int, const IMouseKeys&) {}

void IParameterButton_SVG1::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  // Each step starts from the current value, so pressing or releasing a modifier in mid-drag
  // changes only the movement that follows.
  value = PlainDragValue(value, dx, dy, drawBounds, 0, ModifiedGearing(gearing, keys));
  RefreshMarked();
}

void IParameterButton_SVG1::HandleDoubleClick(int, int, const IMouseKeys&) { PromptOverLabel(); }

void IParameterButton_SVG1::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  value += delta * WheelIncrement(keys);
  RefreshMarked();
}

bool IParameterButton_SVG1::Paint(IGraphics* graphics) {
  if (!shape) return true;
  // Where the label carries the picture, DrawLabel below draws it, so it is not drawn here as
  // well.
  if (!shape->LabelCarriesPicture()) shape->Draw(graphics, drawBounds, 0, &blend);
  const IParamValue* param = plug ? plug->ParameterAt(paramIndex) : nullptr;
  if (!param) return true;
  char text[kParamDisplaySize] = {};
  param->FormatDisplay(param->LoadValue(), false, text, true);
  shape->DrawLabel(graphics, *this, text);
  return true;
}

void IParameterButton_SVG1::EnterValue(double newValue) {
  // Entering the same value sends nothing and leaves pendingChange as it was.
  if (newValue == value) return;
  value = newValue;
  RefreshMarked();
  pendingChange = true;
}
