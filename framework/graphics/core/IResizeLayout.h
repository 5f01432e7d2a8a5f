#pragma once
// An anchored layout: set 0 places by left, top, width and height, set 1 by left, top, right
// and bottom, each value with a mode. Resolved against a reference size and a scale:
//   x values (left, right, width): mode 1 (value + reference width) x scale x, mode 3 value x scale x;
//   y values (top, bottom, height): mode 2 (value + reference height) x scale y, mode 3 value x scale y;
//   any other mode passes the value through. Products are truncated toward zero.
#include <cstdint>

#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/ISkinImage.h"

struct IResizeValue {
  int32_t value = 0;
  int32_t mode = 0;
};

struct IResizeLayout {
  IResizeValue left, top, width, height;         // set 0
  IResizeValue left1, top1, right1, bottom1;     // set 1
  int32_t selector = 0;                          // 0 uses set 0, 1 set 1; any other gives empty bounds

  // Set 0 of (left, 3), (top, 3), (width, 3), (height, 3); set 1 zero; selector 0.
  static IResizeLayout FromBounds(const IBounds& b) noexcept;
  IBounds Resolve(int32_t referenceWidth, int32_t referenceHeight, double scaleX, double scaleY) const noexcept;
};

// The layout of one frame of the image placed at (x, y): the image's size in editor units,
// divided by the frame count along the frames' direction. A frame count below 1 counts as 1.
IResizeLayout FrameBoundsAt(int32_t x, int32_t y, const ISkinImage& image) noexcept;
