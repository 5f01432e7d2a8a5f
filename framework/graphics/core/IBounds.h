#pragma once
// A rectangle of editor pixels: left, top, right, bottom, with right and bottom outside.
// All four zero is the empty bounds; any other value counts as non-empty, even with no width.
#include <cstdint>

#include "platform/graphics/Rect.h"

struct IBounds {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  IBounds() noexcept = default;
  IBounds(int32_t l, int32_t t, int32_t r, int32_t b) noexcept : left(l), top(t), right(r), bottom(b) {}

  bool IsEmpty() const noexcept { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  int32_t Width() const noexcept { return right - left; }
  int32_t Height() const noexcept { return bottom - top; }
  bool operator==(const IBounds&) const noexcept = default;

  // Empty when either is empty or they do not meet. Bounds that share only an edge meet, in a
  // bounds of zero width or height.
  static IBounds Intersect(const IBounds& a, const IBounds& b) noexcept;
  // False for the empty bounds.
  bool Contains(int32_t x, int32_t y) const noexcept;
  // The smallest bounds holding both; an empty side takes the other one.
  static IBounds Union(const IBounds& a, const IBounds& b) noexcept;

  platform::Rect ToRect() const noexcept { return {left, top, right, bottom}; }
  static IBounds FromRect(const platform::Rect& r) noexcept { return {r.left, r.top, r.right, r.bottom}; }
};
