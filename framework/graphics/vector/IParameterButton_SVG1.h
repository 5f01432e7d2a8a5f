#pragma once
// A value field drawn by a vector picture: the picture (state 0) with the parameter's display
// text as its label (nothing for an empty text where the label carries the picture). A vertical drag moves the value (up raises it; shift ten times finer, control twice as
// coarse), so does the wheel; alt returns to the default, a right click or a double click opens
// value entry over the text. Changes reach the plug-in as made with the mouse down.
#include "framework/graphics/vector/IKnobControlSVG.h"
#include "framework/graphics/vector/VectorArt.h"

class IParameterButton_SVG1 : public IKnobControlSVG {
 public:
  static constexpr double kGearing = 4.0;

  IParameterButton_SVG1(IFxBase* plug, const IBounds& bounds, int paramIndex, VectorArt* shape);
  IParameterButton_SVG1(IFxBase* plug, const IResizeLayout& layout, int paramIndex, VectorArt* shape);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  bool Paint(IGraphics* graphics) override;
  void EnterValue(double value) override;

  VectorArt* shape;  // not owned
  int32_t fieldParamIndex;

 protected:
  // RefreshValue with send, the editor's mouse-down flag set around it.
  void RefreshMarked();
  IBounds TextBox() const noexcept;
  // Value entry over the label's line, in the label's style.
  void PromptOverLabel();
};
