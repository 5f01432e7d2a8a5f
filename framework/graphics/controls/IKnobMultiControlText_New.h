#pragma once
// A filmstrip knob with a value read-out in a strip at its bottom, shown while the pointer is
// over it: the display text (and the unit label when asked) over a filled box. A drag moves the
// value by the distance over the knob's size divided by the gearing (ten times finer with
// shift, twice as coarse with control; down and right lower it), a wheel notch by 0.01 (0.001
// with shift, 0.05 with control). Alt-click restores the default, a right click opens value
// entry over the strip, a double click opens it on the strip and restores the default elsewhere.
//
// Made through the layout constructor the knob follows the GUI scale: it rescales its image,
// rectangles and text style, and alt-click opens value entry as the right click does.
#include <cstdint>

#include "framework/graphics/controls/IKnobControlExt.h"
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/ISkinImage.h"

class IKnobMultiControlText_New : public IKnobControlExt {
 public:
  // The knob covers one frame of the image at (x, y).
  IKnobMultiControlText_New(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                            const IFontStyle& style, const IArgbColour& textBackground, bool showLabel,
                            int32_t direction, double gearing);
  // The same knob placed by an anchored layout (FrameBoundsAt of x, y and the image), following
  // the GUI scale.
  IKnobMultiControlText_New(IFxBase* plug, const IResizeLayout& layout, int paramIndex, const ISkinImage& image,
                            const IFontStyle& style, const IArgbColour& textBackground, bool showLabel,
                            int32_t direction, double gearing);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  void HandleHover(int x, int y, const IMouseKeys& keys) override;
  void HandleHoverEnd() override;
  bool Paint(IGraphics* graphics) override;

  ISkinImage image;
  IBounds frameBounds;
  IBounds textBounds;
  IBounds entryBounds;
  IArgbColour textBackground;
  bool showLabel;
  bool hover = false;
  bool followsGuiScale;
  ISkinImage unscaledImage;
  IBounds unscaledFrameBounds;
  IBounds unscaledTextBounds;
  IBounds unscaledEntryBounds;
  IFontStyle unscaledStyle;
};
