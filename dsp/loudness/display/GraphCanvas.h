#pragma once
// One area of the history graph drawn straight onto the editor's bitmap: a cairo context in the
// area's own coordinates and the bitmap's pixels, both held to the area and to the part of the
// editor being repainted. Drawing in place spares a cleared layer the size of the area for each
// element, and its composite, on every paint: at the largest scale those layers cost more than
// everything drawn on them.
#include <cairo.h>

#include "framework/graphics/core/IBounds.h"

class IGraphics;
namespace platform {
class RasterBitmap;
}

class GraphCanvas {
 public:
  GraphCanvas(IGraphics* graphics, const IBounds& area);
  ~GraphCanvas();
  GraphCanvas(const GraphCanvas&) = delete;
  GraphCanvas& operator=(const GraphCanvas&) = delete;

  // Draws nothing outside the clip; a canvas with nothing to repaint takes every call.
  cairo_t* Context() const noexcept { return mContext; }
  const IBounds& Origin() const noexcept { return mOrigin; }
  // Editor pixels that may be written; no width when none may.
  const IBounds& Clip() const noexcept { return mClip; }
  // Null when nothing may be written. Writes through it end with MarkDirty before cairo draws again.
  platform::RasterBitmap* Bitmap() const noexcept { return mBitmap; }

 private:
  IBounds mOrigin, mClip;
  platform::RasterBitmap* mBitmap = nullptr;
  cairo_surface_t* mNothing = nullptr;  // stands in for a missing bitmap
  cairo_t* mContext = nullptr;
};
