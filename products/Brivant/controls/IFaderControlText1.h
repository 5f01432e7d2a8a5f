#pragma once
// The channel strip's fader: only its handle takes a press or a drag (a press on the track does
// nothing), and its value text is drawn in a box of its own while the pointer is over it; a
// double click on the text box opens value entry there, one on the handle restores the default.
// Alt on the handle restores the default, a right press on it opens value entry. It follows the
// GUI scale, its text box and text size included.
#include "framework/graphics/controls/IFaderControl_New.h"
#include "framework/graphics/core/IArgbColour.h"

class IFaderControlText1 : public IFaderControl_New {
 public:
  // A vertical fader's bounds reach the text box's height below the track.
  IFaderControlText1(IFxBase* plug, int x, int y, int trackLength, const IBounds& textBox, int paramIndex,
                     const ISkinImage& handle, const IFontStyle& style, bool horizontal, bool handleOnlyHit,
                     bool infAtZero, bool showUnitLabel);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  void HandleHover(int x, int y, const IMouseKeys& keys) override;
  void HandleHoverEnd() override;
  bool Paint(IGraphics* graphics) override;

  // What the text box shows for the current value (kReadoutTextLength + 1 characters).
  void ReadoutText(char* out) const noexcept;

  IBounds textBox, entryBox;
  IBounds textBoxUnscaled, entryBoxUnscaled;
  bool dragging = false, grabbed = false;
  bool infAtZero;
  IArgbColour textBackground{191, 36, 36, 36};
  bool hovered = false;
  bool showUnitLabel;
  IFontStyle fontUnscaled;
};
