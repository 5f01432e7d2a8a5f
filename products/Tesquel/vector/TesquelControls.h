#pragma once
// The controls of Tesquel's editor that the framework's vector controls do not cover: a colour
// panel, an invisible action area, a text whose Shift-click acts, a knob drawn as its graphic's
// animation, push buttons for an action or a parameter, and the resize handle. Each is placed
// by an anchored layout and, but for the panel, draws one graphic of the plug-in's table, which
// it only points to. An action index is passed to the plug-in's parameter-change operation,
// which the plug-in answers with the action (none for a negative index).
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/vector/IParameterButton_SVG1.h"
#include "framework/graphics/vector/ITextControl_SVG1.h"

class VectorGraphic;

class IPanelControlSVG : public IControl {
 public:
  IPanelControlSVG(IFxBase* plug, const IResizeLayout& layout, const IArgbColour& colour);
  bool Paint(IGraphics* graphics) override;

  IArgbColour colour;
};

// Paints nothing; a press sends the action.
class IInvisibleClickControl_SVG1 : public IControl {
 public:
  IInvisibleClickControl_SVG1(IFxBase* plug, const IResizeLayout& layout, int action);
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics*) override { return true; }

  int action;
};

// A text that sends its action on a press with shift held (a read-out whose value matches).
class ITextControl_SVG2 : public ITextControl_SVG1 {
 public:
  ITextControl_SVG2(IFxBase* plug, const IResizeLayout& layout, VectorGraphic* graphic, const char* text, int action);
  void HandlePress(int x, int y, const IMouseKeys& keys) override;

  int action;
};

// A value drawn as the graphic's animation at the control's value; bound, its label shows the
// display text and unit while hovered (always with alwaysShowValue). Unbound (-1), the plug-in
// sets the value (a meter bar). Drags, wheel and entry as the parameter button's; an entered
// value is only shown, the release sends.
class ISVGKnobControl : public IParameterButton_SVG1 {
 public:
  ISVGKnobControl(IFxBase* plug, const IResizeLayout& layout, int paramIndex, VectorGraphic* graphic,
                  bool alwaysShowValue);
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  void HandleHover(int x, int y, const IMouseKeys& keys) override;
  void HandleHoverEnd() override;
  bool Paint(IGraphics* graphics) override;
  void EnterValue(double value) override;

  bool hovered = false;
  bool alwaysShowValue;
};

// A push button: state 1 while pressed. The action button sends its action on the press; the
// parameter button (ISVGClickControl1) sets its parameter to 1 while pressed, to 0 on release.
class ISVGClickControl : public IControl {
 public:
  ISVGClickControl(IFxBase* plug, const IResizeLayout& layout, int action, VectorGraphic* graphic);
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  VectorGraphic* graphic;  // not owned
  int action;
  bool pressed = false;

 protected:
  ISVGClickControl(IFxBase* plug, const IResizeLayout& layout, int paramIndex, int action, VectorGraphic* graphic);
};

class ISVGClickControl1 : public ISVGClickControl {
 public:
  ISVGClickControl1(IFxBase* plug, const IResizeLayout& layout, int paramIndex, VectorGraphic* graphic);
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
};

// The window's corner: a drag stores each event's movement (not a running total) and sends the
// drag action, which the plug-in turns into a GUI scale; a double-click sends the other action.
class ISVGResizeControl : public IControl {
 public:
  ISVGResizeControl(IFxBase* plug, const IResizeLayout& layout, int dragAction, int doubleClickAction,
                    VectorGraphic* graphic);
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  void HandleHover(int x, int y, const IMouseKeys& keys) override;
  void HandleHoverEnd() override;
  bool Paint(IGraphics* graphics) override;

  VectorGraphic* graphic;  // not owned
  int dragAction, doubleClickAction;
  int dragDx = 0, dragDy = 0;

 private:
  void SetCursor(int shape) const;
};

// The plug-in's action (its parameter-change operation), when the index is one.
void SendAction(IFxBase* plug, int action);
