#pragma once
// A filmstrip knob placed by bounds, with the parameter's display text always drawn at a given
// offset below its top (at half alpha while greyed). Its wheel moves the plain value in whole
// steps; its drag is continuous (down and right lower the value; shift ten times finer, control
// twice as coarse), or stepped as the stepped knobs drag when made so. Alt-click restores the
// default, a right click opens value entry over the text, a double click restores the default.
#include <cstdint>

#include "framework/graphics/controls/IKnobControlExt.h"
#include "framework/graphics/controls/KnobStepping.h"
#include "framework/graphics/core/ISkinImage.h"

class IKnobMultiControlTextStepped : public IKnobControlExt {
 public:
  IKnobMultiControlTextStepped(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage& image,
                               const IFontStyle& style, int textOffset, int32_t direction, double gearing,
                               int32_t dragLength, double normalStep, double shiftStep, double controlStep,
                               bool steppedDrag = false);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  bool Paint(IGraphics* graphics) override;

  ISkinImage image;
  IBounds frameBounds;
  IBounds textBounds;
  KnobStepping stepping;
  bool steppedDrag;
  ISkinImage unscaledImage;
  IBounds unscaledFrameBounds;
  IBounds unscaledTextBounds;
  IFontStyle unscaledStyle;
  int32_t unscaledDragLength;
};
