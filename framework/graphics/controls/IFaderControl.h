#pragma once
// A handle image that slides along a track: vertical (direction 0, value 1 at the top) or
// horizontal (value 1 at the right). A press (but with the right button, which opens the value
// entry) and each drag put the handle's middle under the pointer; a wheel notch moves the value
// by 0.01 (0.001 with shift or control). With the handle-only flag only the handle takes the
// mouse.
#include <cstdint>

#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IFaderControl : public IControl {
 public:
  IFaderControl(IFxBase* plug, int x, int y, int trackLength, int paramIndex, const ISkinImage& handleImage,
                int32_t direction = 0, bool handleOnly = false);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  bool Paint(IGraphics* graphics) override;
  bool HitTest(int x, int y) const override;

  // Where the handle lies for a value; a negative value means the current one.
  IBounds HandleBounds(double v) const noexcept;
  // The value that puts the handle's middle at the point, sent (and held in range). A track no
  // longer than the handle has no travel and keeps its value.
  virtual void SnapToMouse(int x, int y);

  int Travel() const noexcept { return trackLength - handleLength; }

  int trackLength;
  int handleLength;
  ISkinImage handleImage;
  int32_t direction;
  bool handleOnly;
};
