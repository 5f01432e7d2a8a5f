// The drawing calls of the vector-drawn controls: fractional lines, rounded outlines, frames
// and the composite of their cairo surfaces.
#include <cairo.h>

#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/RasterDraw.h"

// Drawn without antialiasing. Unlike PaintLine, it reports true whatever the kit returns.
bool IGraphics::PaintLineF(const IArgbColour& colour, float x1, float y1, float x2, float y2, const IBlendSpec* blend) {
  platform::RasterLine(mDrawBitmap.get(), x1, y1, x2, y2, colour.ToRaster(), IBlendSpec::WeightOf(blend),
                       IBlendSpec::RasterModeOf(blend), false);
  return true;
}

bool IGraphics::PaintRoundedBounds(const IArgbColour& colour, const IBounds& bounds, const IBlendSpec* blend,
                                   int radius) {
  platform::RasterRoundedRect(mDrawBitmap.get(), bounds.left, bounds.top, bounds.Width(), bounds.Height(), radius,
                              colour.ToRaster(), IBlendSpec::WeightOf(blend), IBlendSpec::RasterModeOf(blend), false);
  return true;
}

// The top and bottom rows own the corners and the sides start one row further in, so that no
// corner is blended twice. For 0, 0 to 10, 6 the rows are y 0 and 5, and the sides cover y 1 to 4.
bool IGraphics::PaintBoundsFrame(const IArgbColour& colour, const IBounds& b, const IBlendSpec* blend) {
  const bool top = FillBounds(colour, IBounds(b.left, b.top, b.right, b.top + 1), blend);
  const bool bottom = FillBounds(colour, IBounds(b.left, b.bottom - 1, b.right, b.bottom), blend);
  const bool left = FillBounds(colour, IBounds(b.left, b.top + 1, b.left + 1, b.bottom - 1), blend);
  const bool right = FillBounds(colour, IBounds(b.right - 1, b.top + 1, b.right, b.bottom - 1), blend);
  // The results are combined after all four fills, so a failed edge does not stop the others from
  // being drawn.
  return top && bottom && left && right;
}

// The result is true on every path, also when there is no usable surface or nothing visible. The
// surface is not destroyed here.
bool IGraphics::BlitCairoSurface(cairo_surface_t* surface, const IBounds& dest) {
  if (!mDrawBitmap || !surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return true;
  const IBounds clip = IBounds::Intersect(dest, drawArea);
  if (clip.IsEmpty()) return true;
  // Cairo may hold back drawing; the flush completes it before the pixels are read directly.
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  // The surface may be smaller than the destination (a failed size): only its own pixels count.
  const auto pixels = platform::RasterForeignBitmap::Create(cairo_image_surface_get_data(surface), width, height,
                                                            cairo_image_surface_get_stride(surface));
  if (!pixels) return true;
  // The source offset skips what the draw area cuts off: dest.left 20 and clip.left 25 start at
  // surface column 5.
  platform::RasterBlit(mDrawBitmap.get(), pixels.get(), clip.left, clip.top, clip.left - dest.left, clip.top - dest.top,
                       clip.Width(), clip.Height(), 1.0f, platform::kRasterCopy | platform::kRasterUseAlpha);
  return true;
}
