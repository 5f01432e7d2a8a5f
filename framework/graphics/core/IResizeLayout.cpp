/*
 * Turns anchored layouts into bounds, and builds layouts whose values simply follow the scale.
 */
#include "framework/graphics/core/IResizeLayout.h"

namespace {

int32_t ResolveX(const IResizeValue& v, int32_t reference, double scale) noexcept {
  // Value -20 against reference 400 at scale 1.5 gives 380 * 1.5 = 570, so the edge keeps its
  // scaled distance from the far side. The sum is made in double, where it cannot overflow.
  if (v.mode == 1) return int32_t((double(v.value) + reference) * scale);
  if (v.mode == 3) return int32_t(v.value * scale);
  return v.value;
}

int32_t ResolveY(const IResizeValue& v, int32_t reference, double scale) noexcept {
  if (v.mode == 2) return int32_t((double(v.value) + reference) * scale);
  if (v.mode == 3) return int32_t(v.value * scale);
  return v.value;
}

}  // namespace

IResizeLayout IResizeLayout::FromBounds(const IBounds& b) noexcept {
  IResizeLayout layout;
  layout.left = {b.left, 3};
  layout.top = {b.top, 3};
  layout.width = {b.right - b.left, 3};
  layout.height = {b.bottom - b.top, 3};
  return layout;
}

IBounds IResizeLayout::Resolve(int32_t refW, int32_t refH, double sx, double sy) const noexcept {
  if (selector == 0) {
    const int32_t l = ResolveX(left, refW, sx), t = ResolveY(top, refH, sy);
    // Position and size are truncated separately, then added: left 1 and width 1 at scale 1.5 give
    // right 1 + 1 = 2, not 3.
    return {l, t, l + ResolveX(width, refW, sx), t + ResolveY(height, refH, sy)};
  }
  if (selector == 1)
    return {ResolveX(left1, refW, sx), ResolveY(top1, refH, sy), ResolveX(right1, refW, sx), ResolveY(bottom1, refH, sy)};
  return {};
}

IResizeLayout FrameBoundsAt(int32_t x, int32_t y, const ISkinImage& image) noexcept {
  // A scale that is no positive number leaves the size in image pixels.
  int32_t w = image.scaleX > 0.0 ? int32_t(image.width / image.scaleX) : image.width;
  int32_t h = image.scaleY > 0.0 ? int32_t(image.height / image.scaleY) : image.height;
  const int32_t frames = image.frames < 1 ? 1 : image.frames;
  // The division comes after the scale and drops the remainder: 100 pixels at image scale 2 with 3
  // frames give 50 / 3 = 16.
  if (image.horizontal) w /= frames;
  else h /= frames;
  IResizeLayout layout;
  layout.left = {x, 3};
  layout.top = {y, 3};
  layout.width = {w, 3};
  layout.height = {h, 3};
  return layout;
}
