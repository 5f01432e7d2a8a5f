/*
 * Press, drag and hover handlers record state in the control (pressed, hovered, a value or a
 * movement) and then either send an action index through SendAction or call RefreshValue. Paint
 * later reads that state to choose the graphic's state, label or animation position. State is
 * stored before the action or refresh goes out, since whatever reacts to it reads the control's
 * fields. The graphics are borrowed pointers, tested for null before they are drawn.
 */
#include "products/Tesquel/vector/TesquelControls.h"

#include <cstdio>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Tesquel/vector/VectorGraphic.h"

namespace {

const IBlendSpec kPlainBlend(0, 1.0f);

}  // namespace

// The tests here let the handlers call without checks of their own: a control without a plug-in,
// or one built with action -1, does nothing.
void SendAction(IFxBase* plug, int action) {
  if (plug && action >= 0) plug->ApplyParameterChange(action);
}

IPanelControlSVG::IPanelControlSVG(IFxBase* plug, const IResizeLayout& layout, const IArgbColour& colour)
    : IControl(plug, layout, -1, kPlainBlend), colour(colour) {}

bool IPanelControlSVG::Paint(IGraphics* graphics) {
  graphics->FillBounds(colour, drawBounds, &blend);
  return true;
}

IInvisibleClickControl_SVG1::IInvisibleClickControl_SVG1(IFxBase* plug, const IResizeLayout& layout, int action)
    : IControl(plug, layout, -1, kPlainBlend), action(action) {}

void IInvisibleClickControl_SVG1::HandlePress(int, int, const IMouseKeys&) { SendAction(plug, action); }

ITextControl_SVG2::ITextControl_SVG2(IFxBase* plug, const IResizeLayout& layout, VectorGraphic* graphic,
                                     const char* text, int action)
    : ITextControl_SVG1(plug, layout, graphic, text), action(action) {}

// A press without shift does nothing, as the base handler is not called either.
void ITextControl_SVG2::HandlePress(int, int, const IMouseKeys& keys) {
  if (keys.S) SendAction(plug, action);
}

ISVGKnobControl::ISVGKnobControl(IFxBase* plug, const IResizeLayout& layout, int paramIndex, VectorGraphic* graphic,
                                 bool alwaysShowValue)
    : IParameterButton_SVG1(plug, layout, paramIndex, graphic), alwaysShowValue(alwaysShowValue) {}

// EnterValue changes the value without passing it on, so a bound knob refreshes here, once the
// gesture ends. An unbound one is skipped because the plug-in sets its value.
void ISVGKnobControl::HandleRelease(int, int, const IMouseKeys&) {
  if (IsBound()) RefreshValue(true);
}

// The flag changes before the refresh, so that a paint it leads to already shows or hides the
// label.
void ISVGKnobControl::HandleHover(int, int, const IMouseKeys&) {
  hovered = true;
  RefreshValue(true);
}

void ISVGKnobControl::HandleHoverEnd() {
  hovered = false;
  RefreshValue(true);
}

// The label text comes from the parameter's stored value, the animation from the control's own
// value, so the two can differ after EnterValue until the value is sent. The text must be set
// before DrawAnimated.
bool ISVGKnobControl::Paint(IGraphics* graphics) {
  if (!shape) return true;
  if (const IParamValue* param = plug ? plug->ParameterAt(paramIndex) : nullptr) {
    char display[kParamDisplaySize] = {};
    param->FormatDisplay(param->LoadValue(), false, display, true);
    // With an empty display text the graphic keeps the label it had.
    if (display[0]) {
      // Holds the display text, a space and a unit of up to kParamDisplaySize + 1 characters;
      // snprintf cuts a longer one.
      char label[2 * kParamDisplaySize + 2];
      std::snprintf(label, sizeof label, "%s %s", display, param->UnitLabel());
      shape->SetText(label);
    }
    shape->ShowLabel(alwaysShowValue || hovered);
  }
  shape->DrawAnimated(graphics, drawBounds, value, &blend);
  return true;
}

// An unchanged value costs no redraw.
void ISVGKnobControl::EnterValue(double newValue) {
  if (newValue == value) return;
  value = newValue;
  needsRedraw = true;
}

// This form takes both indices. The action button passes -1 as its parameter and the parameter
// button passes -1 as its action, so neither kind uses both.
ISVGClickControl::ISVGClickControl(IFxBase* plug, const IResizeLayout& layout, int paramIndex, int action,
                                   VectorGraphic* graphic)
    : IControl(plug, layout, paramIndex, kPlainBlend), graphic(graphic), action(action) {}

ISVGClickControl::ISVGClickControl(IFxBase* plug, const IResizeLayout& layout, int action, VectorGraphic* graphic)
    : ISVGClickControl(plug, layout, -1, action, graphic) {}

// pressed is set first, so that painting caused by the action already draws state 1.
void ISVGClickControl::HandlePress(int, int, const IMouseKeys&) {
  pressed = true;
  SendAction(plug, action);
  RefreshValue(true);
}

void ISVGClickControl::HandleRelease(int, int, const IMouseKeys&) {
  pressed = false;
  RefreshValue(true);
}

bool ISVGClickControl::Paint(IGraphics* graphics) {
  if (graphic) graphic->Draw(graphics, drawBounds, pressed ? 1 : 0, &blend);
  return true;
}

ISVGClickControl1::ISVGClickControl1(IFxBase* plug, const IResizeLayout& layout, int paramIndex,
                                     VectorGraphic* graphic)
    : ISVGClickControl(plug, layout, paramIndex, -1, graphic) {}

// Replaces the base handler without calling it: the press travels as a value of 1 through
// RefreshValue, not as an action.
void ISVGClickControl1::HandlePress(int, int, const IMouseKeys&) {
  pressed = true;
  value = 1.0;
  RefreshValue(true);
}

void ISVGClickControl1::HandleRelease(int, int, const IMouseKeys&) {
  pressed = false;
  value = 0.0;
  RefreshValue(true);
}

ISVGResizeControl::ISVGResizeControl(IFxBase* plug, const IResizeLayout& layout, int dragAction,
                                     int doubleClickAction, VectorGraphic* graphic)
    : IControl(plug, layout, -1, kPlainBlend),
      graphic(graphic),
      dragAction(dragAction),
      doubleClickAction(doubleClickAction) {}

void ISVGResizeControl::SetCursor(int shape) const {
  if (plug && plug->editor) plug->editor->SetCursorShape(shape);
}

// Clears the last gesture's movement, so that none is left over before the first drag event.
void ISVGResizeControl::HandlePress(int, int, const IMouseKeys&) {
  dragDx = dragDy = 0;
  SetCursor(1);
}

// The action carries only an index, so the movement has to be stored before it is sent. Events of
// 3 and then 2 pixels leave 2 in dragDx, not 5.
void ISVGResizeControl::HandleDrag(int, int, int dx, int dy, const IMouseKeys&) {
  dragDx = dx;
  dragDy = dy;
  SendAction(plug, dragAction);
}

// The movement is cleared here too, so the double-click's action finds no leftover drag.
void ISVGResizeControl::HandleDoubleClick(int, int, const IMouseKeys&) {
  dragDx = dragDy = 0;
  SetCursor(0);
  SendAction(plug, doubleClickAction);
}

void ISVGResizeControl::HandleHover(int, int, const IMouseKeys&) { SetCursor(1); }
void ISVGResizeControl::HandleHoverEnd() { SetCursor(0); }

bool ISVGResizeControl::Paint(IGraphics* graphics) {
  if (graphic) graphic->Draw(graphics, drawBounds, 0, &blend);
  return true;
}
