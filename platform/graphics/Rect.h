#pragma once
// Integer rectangle of the raster kit and the window system: left, top, right, bottom, with
// right and bottom outside. Plain value; the framework's own records convert to and from it.
#include <algorithm>

namespace platform {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int Width() const noexcept { return right - left; }
  constexpr int Height() const noexcept { return bottom - top; }
  // No pixel inside.
  constexpr bool IsEmpty() const noexcept { return right <= left || bottom <= top; }
  constexpr bool Contains(int x, int y) const noexcept { return x >= left && x < right && y >= top && y < bottom; }
  constexpr bool operator==(const Rect&) const noexcept = default;

  // The pixels in both; empty (all zero) when they share none.
  constexpr Rect Intersection(const Rect& o) const noexcept {
    const Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    return r.IsEmpty() ? Rect{} : r;
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  constexpr Rect Union(const Rect& o) const noexcept {
    if (o.IsEmpty()) return *this;
    if (IsEmpty()) return o;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
  }
  constexpr Rect Offset(int dx, int dy) const noexcept { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

}  // namespace platform
