#pragma once
// A straight track along which a handle image slides: value 0 at the left or the bottom, 1 at the
// right or the top. A drag moves the value by the distance over the travel (track length less
// handle size), ten times finer with shift, twice as coarse with control; a press does not jump
// to the pointer. With the handle-only flag only the handle takes the mouse. It follows the GUI
// scale: the handle image, the track length and the handle size are rescaled from their
// unscaled copies.
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IFaderControl_New : public IControl {
 public:
  // Horizontal: bounds (x, y, x + track length, y + handle height); vertical: (x, y, x + handle
  // width, y + track length + extra length), the extra length below the track.
  IFaderControl_New(IFxBase* plug, int x, int y, int trackLength, int extraLength, int paramIndex,
                    const ISkinImage& handleImage, bool horizontal, bool handleOnly);

  void SetScale(double scaleX, double scaleY) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;
  bool HitTest(int x, int y) const override;
  virtual bool IsOnHandle(int x, int y) const;
  virtual void JumpToPoint(int x, int y);

  // Track length less handle size, in pixels.
  double Travel() const noexcept { return static_cast<double>(trackLength - handleSize); }
  // Where the handle is drawn for the current value.
  IBounds HandleBounds() const noexcept;

  int trackLength;
  int unscaledTrackLength;
  int handleSize;
  int unscaledHandleSize;
  ISkinImage handleImage;
  ISkinImage unscaledHandleImage;
  bool horizontal;
  bool handleOnly;
};
