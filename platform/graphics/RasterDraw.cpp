/*
 * Draws images and plain shapes on raster bitmaps through cairo. A call first checks its
 * arguments, then opens a short-lived context on the destination, sets a source (a colour or
 * another bitmap), builds a path or clip, and hands over to a paint helper that applies the blend
 * mode and opacity. The source has to be in place before that helper runs, since it paints with
 * whatever source the context holds. A result of false means nothing was drawn; true means the
 * drawing was issued, not that a pixel changed, because the bitmap's own clip or the exact shape
 * may still leave nothing.
 */
#include "platform/graphics/RasterDraw.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

bool Drawable(const RasterBitmap* bitmap) noexcept { return bitmap && !bitmap->IsEmpty(); }

// The low byte of the mode picks add or dodge, whatever the alpha flag says. For other values the
// flag decides between blending over the destination and replacing it.
cairo_operator_t OperatorFor(int mode) noexcept {
  switch (mode & 0xff) {
    case kRasterAdd: return CAIRO_OPERATOR_ADD;
    case kRasterDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    default: return (mode & kRasterUseAlpha) ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_SOURCE;
  }
}

float ClampOpacity(float opacity) noexcept { return opacity < 0.0f ? 0.0f : opacity > 1.0f ? 1.0f : opacity; }

// One cairo context per call: the kit keeps no drawing state between calls.
class Context {
public:
  // NewContext gives null for an empty bitmap, so callers test Drawable before they construct
  // this.
  explicit Context(RasterBitmap* dest) noexcept : mCr(dest->NewContext()) {}
  ~Context() {
    cairo_destroy(mCr);
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  operator cairo_t*() const noexcept { return mCr; }

private:
  cairo_t* mCr;
};

// The colour is straight ARGB, which is what cairo_set_source_rgba expects. With kRasterUseAlpha,
// 0x80ff0000 becomes red 1.0 at alpha 128/255, about 0.5; without the flag the alpha byte is
// ignored and the red is opaque.
void SetColour(cairo_t* cr, uint32_t colour, int mode) noexcept {
  const double a = (mode & kRasterUseAlpha) ? ((colour >> 24) & 255) / 255.0 : 1.0;
  cairo_set_source_rgba(cr, ((colour >> 16) & 255) / 255.0, ((colour >> 8) & 255) / 255.0, (colour & 255) / 255.0, a);
}

// Without the alpha flag the source is read through its opaque view, so transparent source pixels
// replace or add with their stored colour values and full alpha.
cairo_surface_t* SourceSurface(const RasterBitmap* source, int mode) noexcept {
  return (mode & kRasterUseAlpha) ? source->Surface() : source->OpaqueSurface();
}

// Paints the current source through the current clip with the mode and opacity.
void PaintClipped(cairo_t* cr, float opacity, int mode) noexcept {
  cairo_set_operator(cr, OperatorFor(mode));
  cairo_paint_with_alpha(cr, ClampOpacity(opacity));
}

// Fills or strokes the current path with the mode and opacity, the shape acting as coverage.
void PaintPath(cairo_t* cr, float opacity, int mode, bool stroke) noexcept {
  cairo_set_operator(cr, OperatorFor(mode));
  const float o = ClampOpacity(opacity);
  // The shape becomes a clip and the opacity a mask, so in replace mode cairo mixes by coverage:
  // at opacity 0.5 a pixel inside ends up half old and half new. Putting the opacity into the
  // colour would store a translucent pixel instead.
  if (!stroke) {
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, o);
    return;
  }
  // At full opacity the stroke's own coverage is all that is needed, which spares the temporary
  // group below.
  if (o >= 1.0f) {
    cairo_stroke(cr);
    return;
  }
  // A stroke cannot become a clip: its coverage times the opacity becomes a mask instead.
  double x1, y1, x2, y2;
  // Measured while the path is still current, since cairo_new_path and cairo_clip below discard
  // it; the copy brings it back inside the group.
  cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
  cairo_pattern_t* colour = cairo_pattern_reference(cairo_get_source(cr));
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  // Rounded outwards to whole pixels so the clip does not shave the antialiased edge: extents from
  // 2.5 to 7.2 give a box from 2 to 8. The clip also keeps the group surface no larger than the
  // stroke needs.
  cairo_rectangle(cr, std::floor(x1), std::floor(y1), std::ceil(x2) - std::floor(x1), std::ceil(y2) - std::floor(y1));
  cairo_clip(cr);
  // The group collects only alpha: stroke coverage times opacity. Its black source and OVER
  // operator serve to build the mask; the real colour and operator are set again after the pop.
  cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_rgba(cr, 0, 0, 0, o);
  cairo_append_path(cr, path);
  cairo_stroke(cr);
  cairo_pattern_t* mask = cairo_pop_group(cr);
  cairo_set_source(cr, colour);
  cairo_set_operator(cr, OperatorFor(mode));
  cairo_mask(cr, mask);
  cairo_pattern_destroy(mask);
  cairo_path_destroy(path);
  cairo_pattern_destroy(colour);
}

}  // namespace

bool RasterBlit(RasterBitmap* dest, const RasterBitmap* source, int dx, int dy, int sx, int sy, int width, int height,
                float opacity, int mode) noexcept {
  if (!Drawable(dest) || !Drawable(source) || width <= 0 || height <= 0) return false;
  // Clip the source rectangle to the source, then the destination rectangle to the destination,
  // moving both together so that pixel (sx, sy) still lands on (dx, dy).
  const long long sLeft = std::max<long long>(sx, 0), sTop = std::max<long long>(sy, 0);
  // With sx = -2, dx = 10 and width = 5, two columns lie left of the source: sLeft is 0 and left
  // becomes 12, while right stays at most 15. The sums are made in long long so that large offsets
  // do not overflow.
  long long left = dx + (sLeft - sx), top = dy + (sTop - sy);
  long long right = std::min<long long>((long long)dx + width, dx + ((long long)source->Width() - sx));
  long long bottom = std::min<long long>((long long)dy + height, dy + ((long long)source->Height() - sy));
  left = std::max<long long>(left, 0);
  top = std::max<long long>(top, 0);
  right = std::min<long long>(right, dest->Width());
  bottom = std::min<long long>(bottom, dest->Height());
  if (right <= left || bottom <= top) return false;

  source->Row(0);  // flushes pending writes of the source
  Context cr(dest);
  // The surface origin goes to (dx - sx, dy - sy), which puts source pixel (sx, sy) on (dx, dy)
  // without resampling. The clip then limits the paint to the rectangle found above.
  cairo_set_source_surface(cr, SourceSurface(source, mode), double(dx - sx), double(dy - sy));
  cairo_rectangle(cr, double(left), double(top), double(right - left), double(bottom - top));
  cairo_clip(cr);
  PaintClipped(cr, opacity, mode);
  return true;
}

bool RasterScaledBlit(RasterBitmap* dest, const RasterBitmap* source, int dx, int dy, int dw, int dh, double sx,
                      double sy, double sw, double sh, float opacity, int mode) noexcept {
  // The negated comparisons also turn away NaN sizes, which a test for <= 0 would let through.
  if (!Drawable(dest) || !Drawable(source) || dw <= 0 || dh <= 0 || !(sw > 0.0) || !(sh > 0.0)) return false;
  const Rect target = Rect{dx, dy, dx + dw, dy + dh}.Intersection(dest->Bounds());
  if (target.IsEmpty()) return false;
  if (!(sx < source->Width() && sy < source->Height() && sx + sw > 0.0 && sy + sh > 0.0)) return false;

  source->Row(0);
  Context cr(dest);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(SourceSurface(source, mode));
  cairo_matrix_t m;  // maps destination space into source space
  // Cairo applies the last added step first: subtract dx, scale, add sx. With dx = 10, dw = 20, sx
  // = 4 and sw = 5, destination x = 14 becomes 4, then 1, then source x = 5.
  cairo_matrix_init_translate(&m, sx, sy);
  cairo_matrix_scale(&m, sw / dw, sh / dh);
  cairo_matrix_translate(&m, -dx, -dy);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_filter(pattern, (mode & kRasterBilinear) ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  // Samples beyond the source repeat its edge pixels. Without this, bilinear filtering would fade
  // the border towards transparent, and a source rectangle reaching past the bitmap would leave a
  // gap.
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_set_source(cr, pattern);
  // The context holds its own reference by now, so this drops only the local one.
  cairo_pattern_destroy(pattern);
  cairo_rectangle(cr, target.left, target.top, target.Width(), target.Height());
  cairo_clip(cr);
  PaintClipped(cr, opacity, mode);
  return true;
}

bool RasterRotatedBlit(RasterBitmap* dest, const RasterBitmap* source, double cx, double cy, double angle, float opacity,
                       int mode) noexcept {
  if (!Drawable(dest) || !Drawable(source) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(angle))
    return false;
  source->Row(0);
  Context cr(dest);
  // Read from the last step up: the image is centred on the origin, turned, then moved to (cx,
  // cy). Angles are in degrees, clockwise on screen because y grows downwards. A 40 x 20 image
  // turned by 90 around (100, 50) has its top left corner at (110, 30).
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle * M_PI / 180.0);
  cairo_translate(cr, -source->Width() / 2.0, -source->Height() / 2.0);
  cairo_set_source_surface(cr, SourceSurface(source, mode), 0, 0);
  // The filter belongs to the pattern that cairo_set_source_surface has just created, so it can
  // only be set after that call.
  cairo_pattern_set_filter(cairo_get_source(cr),
                           (mode & kRasterBilinear) ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, source->Width(), source->Height());
  cairo_clip(cr);  // empty when the turned image misses the destination
  double ex1, ey1, ex2, ey2;
  cairo_clip_extents(cr, &ex1, &ey1, &ex2, &ey2);
  if (ex2 <= ex1 || ey2 <= ey1) return false;
  PaintClipped(cr, opacity, mode);
  return true;
}

bool RasterFillRect(RasterBitmap* dest, int x, int y, int width, int height, uint32_t colour, float opacity,
                    int mode) noexcept {
  if (!Drawable(dest) || width <= 0 || height <= 0) return false;
  const Rect target = Rect{x, y, x + width, y + height}.Intersection(dest->Bounds());
  if (target.IsEmpty()) return false;
  Context cr(dest);
  SetColour(cr, colour, mode);
  cairo_rectangle(cr, target.left, target.top, target.Width(), target.Height());
  PaintPath(cr, opacity, mode, false);
  return true;
}

// All boxes go into one path, filled by the default winding rule, so where boxes overlap the
// colour is applied once, not once per box.
bool RasterFillRects(RasterBitmap* dest, const Rect* rects, int count, uint32_t colour, float opacity,
                     int mode) noexcept {
  if (!Drawable(dest) || !rects || count <= 0) return false;
  const Rect bounds = dest->Bounds();
  Context cr(dest);
  bool any = false;
  for (int i = 0; i < count; ++i) {
    const Rect target = rects[i].Intersection(bounds);
    if (target.IsEmpty()) continue;
    cairo_rectangle(cr, target.left, target.top, target.Width(), target.Height());
    any = true;
  }
  if (!any) return false;
  // Replace and dodge need the opacity as a mask over the finished result; scaling the colour's
  // alpha would give different pixels.
  if ((mode & 0xff) == kRasterDodge || !(mode & kRasterUseAlpha)) {
    SetColour(cr, colour, mode);
    PaintPath(cr, opacity, mode, false);
    return true;
  }
  // Over and add: the opacity joins the source's alpha and the boxes are filled as they are,
  // which is much faster than clipping to them.
  const double a = ((colour >> 24) & 255) / 255.0 * ClampOpacity(opacity);
  cairo_set_source_rgba(cr, ((colour >> 16) & 255) / 255.0, ((colour >> 8) & 255) / 255.0, (colour & 255) / 255.0, a);
  cairo_set_operator(cr, OperatorFor(mode));
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_fill(cr);
  return true;
}

bool RasterLine(RasterBitmap* dest, double x1, double y1, double x2, double y2, uint32_t colour, float opacity, int mode,
                bool antialias) noexcept {
  if (!Drawable(dest) || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return false;
  const double w = dest->Width(), h = dest->Height();
  // A quick test on the bounding box only: a diagonal that passes a corner outside the bitmap gets
  // through and draws nothing.
  if (std::max(x1, x2) < -1.0 || std::min(x1, x2) > w || std::max(y1, y2) < -1.0 || std::min(y1, y2) > h) return false;
  Context cr(dest);
  cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  SetColour(cr, colour, mode);
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);  // both end pixels belong to the line
  // Coordinates name pixels, and the half moves them to pixel centres. A line from (2, 3) to (6,
  // 3) runs from 2.5 to 6.5, and the square caps stretch it to 2.0 and 7.0, covering columns 2 to
  // 6.
  cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
  cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
  PaintPath(cr, opacity, mode, true);
  return true;
}

bool RasterPolyline(RasterBitmap* dest, const double* xy, int pointCount, double width, uint32_t colour, float opacity,
                    int mode, bool antialias) noexcept {
  if (!Drawable(dest) || !xy || pointCount < 2 || !(width > 0)) return false;
  Context cr(dest);
  cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  SetColour(cr, colour, mode);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  bool open = false, any = false;
  for (int i = 0; i < pointCount; ++i) {
    const double x = xy[2 * i], y = xy[2 * i + 1];
    // Far outside points are held where cairo's fixed-point coordinates still hold them.
    if (!std::isfinite(x) || !std::isfinite(y)) {
      // A point that is not finite breaks the line: A, B, NaN, C, D draws A-B and C-D. A single
      // point between two gaps draws nothing.
      open = false;
      continue;
    }
    // Each axis is held on its own, so a segment to a far point can change its slope: (4e6, 2e6)
    // becomes (1e6, 1e6).
    const double px = std::clamp(x, -1e6, 1e6) + 0.5, py = std::clamp(y, -1e6, 1e6) + 0.5;
    if (open) {
      cairo_line_to(cr, px, py);
      any = true;
    } else {
      cairo_move_to(cr, px, py);
      open = true;
    }
  }
  if (!any) return false;
  if (OperatorFor(mode) == CAIRO_OPERATOR_OVER) {
    // One stroke covers each pixel once, so the opacity can go into the colour: no mask needed.
    const double a = ((colour >> 24) & 255) / 255.0 * ClampOpacity(opacity);
    cairo_set_source_rgba(cr, ((colour >> 16) & 255) / 255.0, ((colour >> 8) & 255) / 255.0, (colour & 255) / 255.0, a);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_stroke(cr);
    return true;
  }
  PaintPath(cr, opacity, mode, true);
  return true;
}

bool RasterTriangle(RasterBitmap* dest, int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour, float opacity,
                    int mode) noexcept {
  if (!Drawable(dest)) return false;
  // The far edges are exclusive, hence the + 1: three corners on the same pixel still give a box
  // one pixel wide and high.
  const Rect box{std::min({x1, x2, x3}), std::min({y1, y2, y3}), std::max({x1, x2, x3}) + 1, std::max({y1, y2, y3}) + 1};
  if (box.Intersection(dest->Bounds()).IsEmpty()) return false;
  Context cr(dest);
  SetColour(cr, colour, mode);
  cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
  cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
  cairo_line_to(cr, x3 + 0.5, y3 + 0.5);
  cairo_close_path(cr);
  PaintPath(cr, opacity, mode, false);
  return true;
}

// Draws the outline only, one pixel wide; the inside stays untouched.
bool RasterRoundedRect(RasterBitmap* dest, int x, int y, int width, int height, int radius, uint32_t colour,
                       float opacity, int mode, bool antialias) noexcept {
  if (!Drawable(dest) || width <= 0 || height <= 0) return false;
  if (Rect{x, y, x + width, y + height}.Intersection(dest->Bounds()).IsEmpty()) return false;
  // Through the pixel centres of the outermost rows and columns.
  const double l = x + 0.5, t = y + 0.5, w = width - 1.0, h = height - 1.0;
  // Width and height are at least 1 here, so w and h are not negative and the clamp range is
  // valid. A 5 x 3 box gives w = 4 and h = 2, so a radius of 10 is cut to 1.
  const double r = std::clamp(double(radius), 0.0, std::min(w, h) / 2.0);
  Context cr(dest);
  cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  SetColour(cr, colour, mode);
  cairo_set_line_width(cr, 1.0);
  cairo_new_sub_path(cr);
  // The arcs run clockwise from the top right corner, and cairo joins each to the one before with
  // a straight line, which makes the sides. With radius 0 they shrink to the corner points.
  cairo_arc(cr, l + w - r, t + r, r, -M_PI / 2.0, 0.0);
  cairo_arc(cr, l + w - r, t + h - r, r, 0.0, M_PI / 2.0);
  cairo_arc(cr, l + r, t + h - r, r, M_PI / 2.0, M_PI);
  cairo_arc(cr, l + r, t + r, r, M_PI, 3.0 * M_PI / 2.0);
  cairo_close_path(cr);
  PaintPath(cr, opacity, mode, true);
  return true;
}

bool RasterDisc(RasterBitmap* dest, int cx, int cy, double radius, uint32_t colour, float opacity, int mode,
                bool antialias) noexcept {
  if (!Drawable(dest) || !(radius > 0.0) || !std::isfinite(radius)) return false;
  // The cap keeps the conversion to int in range; it affects only this bounds test, as the arc
  // below uses the full radius.
  const int r = int(std::ceil(std::min(radius, 1e6)));
  if (Rect{cx - r, cy - r, cx + r + 1, cy + r + 1}.Intersection(dest->Bounds()).IsEmpty()) return false;
  Context cr(dest);
  cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  SetColour(cr, colour, mode);
  cairo_arc(cr, cx + 0.5, cy + 0.5, radius, 0.0, 2.0 * M_PI);
  PaintPath(cr, opacity, mode, false);
  return true;
}

bool RasterArc(RasterBitmap* dest, int cx, int cy, double radius, double start, double end, uint32_t colour,
               float opacity, int mode, bool antialias) noexcept {
  if (!Drawable(dest) || !(radius > 0.0) || !std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(end))
    return false;
  // The extra pixel makes room for the half line width that the stroke reaches beyond the radius.
  const int r = int(std::ceil(std::min(radius, 1e6))) + 1;
  if (Rect{cx - r, cy - r, cx + r + 1, cy + r + 1}.Intersection(dest->Bounds()).IsEmpty()) return false;
  Context cr(dest);
  cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  SetColour(cr, colour, mode);
  cairo_set_line_width(cr, 1.0);
  // Cairo's angles start at three o'clock; ours at twelve.
  const double quarter = M_PI / 2;
  // Angles are in radians, and an end before the start sweeps counter-clockwise. cairo_arc would
  // instead raise the end by full turns until it passed the start and draw the complementary arc.
  // From 0 to a quarter turn runs from the top to three o'clock.
  if (end >= start)
    cairo_arc(cr, cx + 0.5, cy + 0.5, radius, start - quarter, end - quarter);
  else
    cairo_arc_negative(cr, cx + 0.5, cy + 0.5, radius, start - quarter, end - quarter);
  PaintPath(cr, opacity, mode, true);
  return true;
}

}  // namespace platform
