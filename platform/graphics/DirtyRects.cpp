#include "platform/graphics/DirtyRects.h"

namespace platform {

namespace {

bool Near(const Rect& a, const Rect& b) noexcept {
  constexpr int g = DirtyRects::kNearGap;
  return a.left < b.right + g && b.left < a.right + g && a.top < b.bottom + g && b.top < a.bottom + g;
}

}  // namespace

void DirtyRects::Add(const Rect& area) {
  if (area.IsEmpty()) return;
  Rect grown = area;
  // Each merge may bring the grown area near one already passed over: start again until none is.
  for (size_t i = 0; i < mRects.size();) {
    if (!Near(grown, mRects[i])) {
      ++i;
      continue;
    }
    grown = grown.Union(mRects[i]);
    mRects[i] = mRects.back();
    mRects.pop_back();
    i = 0;
  }
  mRects.push_back(grown);
}

Rect DirtyRects::Bounds() const noexcept {
  Rect bounds;
  for (const Rect& r : mRects) bounds = bounds.Union(r);
  return bounds;
}

}  // namespace platform
