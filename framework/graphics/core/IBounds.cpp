/*
 * Intersects, joins and hit-tests rectangles, checking first for the all-zero bounds that stand
 * for empty.
 */
#include "framework/graphics/core/IBounds.h"

#include <algorithm>

IBounds IBounds::Intersect(const IBounds& a, const IBounds& b) noexcept {
  if (a.IsEmpty() || b.IsEmpty()) return {};
  // The order of the arguments matters for a shared edge: a.right == b.left gives bounds of zero
  // width, a.left == b.right gives empty ones.
  if (!(a.right >= b.left && a.left < b.right && a.bottom >= b.top && a.top < b.bottom)) return {};
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool IBounds::Contains(int32_t x, int32_t y) const noexcept {
  return !IsEmpty() && left <= x && x < right && top <= y && y < bottom;
}

IBounds IBounds::Union(const IBounds& a, const IBounds& b) noexcept {
  if (b.IsEmpty()) return a;
  if (a.IsEmpty()) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
