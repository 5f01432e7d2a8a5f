/*
 * Sets up a cairo context limited to the part of an area that may be painted, with an empty image
 * surface as the target when there is none.
 */
#include "dsp/loudness/display/GraphCanvas.h"

#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/RasterBitmap.h"

GraphCanvas::GraphCanvas(IGraphics* graphics, const IBounds& area) : mOrigin(area) {
  platform::RasterBitmap* bitmap = graphics ? graphics->DrawBitmap() : nullptr;
  cairo_surface_t* surface = bitmap ? bitmap->Surface() : nullptr;
  if (surface) {
    const IBounds whole(0, 0, bitmap->Width(), bitmap->Height());
    mClip = IBounds::Intersect(IBounds::Intersect(area, graphics->drawArea), whole);
  }
  if (mClip.Width() > 0 && mClip.Height() > 0) {
    mBitmap = bitmap;
  } else {
    mClip = IBounds(area.left, area.top, area.left, area.top);
    mNothing = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0);
    surface = mNothing;
  }
  mContext = cairo_create(surface);
  // The clip is in editor pixels, so it has to be set before the translate moves the origin to the
  // area's corner.
  cairo_rectangle(mContext, mClip.left, mClip.top, mClip.Width(), mClip.Height());
  cairo_clip(mContext);
  cairo_translate(mContext, area.left, area.top);
}

GraphCanvas::~GraphCanvas() {
  cairo_destroy(mContext);
  // The editor's surface is only borrowed; the empty one is owned here.
  if (mNothing) cairo_surface_destroy(mNothing);
}
