#pragma once
// The areas of a window to repaint, kept apart: a rectangle that overlaps another or comes within
// kNearGap pixels of it is merged with it into their bounding box, which may then reach further
// ones; the others stay as they are. Repainting the few pixels between two nearly touching areas
// costs less than a second pass over the controls, while painting the bounding box of areas far
// apart (meters at opposite ends of an editor) repaints mostly what did not change.
#include <span>
#include <vector>

#include "platform/graphics/Rect.h"

namespace platform {

class DirtyRects {
public:
  static constexpr int kNearGap = 8;

  // An empty rectangle adds nothing.
  void Add(const Rect& area);
  void Clear() noexcept { mRects.clear(); }
  bool Empty() const noexcept { return mRects.empty(); }
  // No two of them overlap or lie within kNearGap of each other.
  std::span<const Rect> Rects() const noexcept { return mRects; }
  Rect Bounds() const noexcept;

private:
  std::vector<Rect> mRects;
};

}  // namespace platform
