/*
 * Draws one element, either a text or a cairo body. Texts get a line box from TextBox and go to
 * PaintText. Bodies are drawn into a temporary surface sized by SurfaceBox, shadow first, and then
 * blitted. SetScale must have run before drawing for a scaled look, as it sets the factors for the
 * body and the font size for the text.
 */
#include "framework/graphics/vector/VectorShapeStyle.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/graphics/core/IGraphics.h"

namespace {

constexpr int32_t kClearTypeQuality = 3;

int Trunc(double v) noexcept { return static_cast<int>(v); }

// The rounded rectangle through four quarter arcs, clockwise from the top right.
void RoundedPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Starts afresh, so no line is drawn from an earlier point to the first arc. Cairo joins the
  // arcs with straight sides, and a radius of 0 leaves square corners, which is how plain
  // rectangles are drawn.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2.0, 0.0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0.0, M_PI / 2.0);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2.0, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3.0 * M_PI / 2.0);
  cairo_close_path(cr);
}

void SetSource(cairo_t* cr, const IArgbColour& c) {
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
}

// Closes the current path in the fill colour, then strokes it in the stroke colour if asked.
void FillAndStroke(cairo_t* cr, const IArgbColour& fill, bool stroke, const IArgbColour& strokeColour, int width) {
  SetSource(cr, fill);
  if (!stroke) {
    cairo_fill(cr);
    return;
  }
  // Keeps the path for the stroke below; cairo_fill would clear it.
  cairo_fill_preserve(cr);
  SetSource(cr, strokeColour);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

IFontStyle DefaultElementStyle() noexcept {
  const IArgbColour black, white(255, 255, 255, 255);
  return IFontStyle(12, &black, "Verdana", 0, 1, 0, 0, &white, &black);
}

}  // namespace

VectorShapeStyle::VectorShapeStyle() noexcept : textStyle(DefaultElementStyle()) {}

// The size is taken from baseFontSize and not from the current size, so repeated calls don't add
// up: 12 at 1.5 gives 18, and going back to 1.0 gives 12 again.
void VectorShapeStyle::SetScale(double sx, double sy) noexcept {
  scaleX = sx;
  scaleY = sy;
  textStyle.font = nullptr;
  textStyle.size = Trunc(baseFontSize * sy);
}

void VectorShapeStyle::InitText(HeapString newText, const IArgbColour& colour, int size, int style,
                                int align) noexcept {
  const IArgbColour black;
  fillColour = outlineColour = shadowColour = black;
  outline = shadow = false;
  lineWidth = shadowX = shadowY = 0;
  kind = kText;
  text.Set(newText.Get());
  fillColour = colour;
  textStyle.colour = colour;
  baseFontSize = textStyle.size = size;
  styleArgument = textStyle.style = style;
  alignArgument = align;
  // An alignment outside 0 to 2 leaves the text style as it was, though alignArgument still
  // records it.
  if (align >= 0 && align <= 2) textStyle.align = align;
  placement = kCentre;
  qualityArgument = textStyle.quality = kClearTypeQuality;
}

int VectorShapeStyle::Margin() const noexcept {
  // Half the line width in whole pixels, rounded up, before scaling: width 3 gives 2, and at scale
  // 1.5 a margin of 3.
  const int m = Trunc((lineWidth + 1) / 2 * scaleX);
  return m < 1 ? 0 : m;
}

IBounds VectorShapeStyle::SurfaceBox(const IBounds& t) const noexcept {
  const int m = Margin();
  // Room for the shadow is six times its offset, added at the right and bottom only: shadowX 2 at
  // scale 1.5 adds 18 pixels.
  return IBounds(t.left - m, t.top - m, t.right + Trunc(6 * shadowX * scaleX) + m,
                 t.bottom + Trunc(6 * shadowY * scaleY) + m);
}

IBounds VectorShapeStyle::TextBox(const IBounds& t) const noexcept {
  const int s = textStyle.size;
  switch (placement) {
    case kTop:
      return IBounds(t.left, t.top, t.right, t.top + s);
    case kCentre: {
      const int hc = (t.bottom - t.top) / 2;
      // A target 40 high with size 12 gives a box from 14 to 26 below its top.
      return IBounds(t.left, t.top + hc - s / 2, t.right, t.top + hc + s / 2);
    }
    case kBottom:
      return IBounds(t.left, t.bottom - s, t.right, t.bottom);
    default:
      return t;
  }
}

bool VectorShapeStyle::Draw(IGraphics* graphics, const IBounds& target) const {
  if (kind == kText) {
    if (text.Size() == 0) return true;  // never given a text
    IBounds box = TextBox(target);
    // A copy: the font it finds belongs to this editor's cache, which may go before the shapes.
    IFontStyle style = textStyle;
    graphics->PaintText(&style, text.Get(), &box);
    return true;
  }
  if (kind != kRectangle && kind != kRoundedRectangle) return true;

  const int w = target.Width(), h = target.Height();
  const int half = (lineWidth + 1) / 2;
  const int radius = kind == kRoundedRectangle ? Trunc(cornerRadius * scaleX) : 0;
  const int strokeWidth = std::max(1, Trunc(lineWidth * scaleY));
  const IBounds box = SurfaceBox(target);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.Width(), box.Height());
  cairo_t* cr = cairo_create(surface);
  if (shadow) {
    // The shadow lies down and right by its own offsets.
    const int ox = std::max(0, Trunc((half + shadowX) * scaleX));
    const int oy = std::max(0, Trunc((half + shadowY) * scaleY));
    // With line width 2, shadowX 3 and scale 2, ox is 8 and mx below is 2, so the shadow lies 6
    // pixels to the right of the body. It is stroked whenever the body is, to keep the same outer
    // size.
    RoundedPath(cr, ox, oy, w, h, radius);
    FillAndStroke(cr, shadowColour, outline, shadowColour, strokeWidth);
  }
  const int mx = std::max(0, Trunc(half * scaleX));
  const int my = std::max(0, Trunc(half * scaleY));
  // Painted after the shadow so that it covers the overlap.
  RoundedPath(cr, mx, my, w, h, radius);
  FillAndStroke(cr, fillColour, outline, outlineColour, strokeWidth);
  graphics->BlitCairoSurface(surface, box);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return true;
}
