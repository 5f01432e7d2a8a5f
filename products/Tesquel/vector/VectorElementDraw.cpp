// Drawing an element: its surface, the hard shadow, the shape under the aspect and the
// transforms, the effects and the composite onto the editor.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/CairoFontFace.h"
#include "products/Tesquel/vector/VectorElement.h"
#include "products/Tesquel/vector/VectorSurfaceEffects.h"

namespace {

constexpr double kDegree = M_PI / 180.0;

// An unanimated quantity ignores t. Otherwise t is used as given, without a clamp: from 20 to 60,
// 0.5 gives 40 and 1.5 gives 80.
double Animated(double from, double to, bool animated, double t) noexcept {
  return animated ? from + (to - from) * t : from;
}

// The matrix after which `step` is applied.
void Then(cairo_matrix_t* m, const cairo_matrix_t& step) noexcept { cairo_matrix_multiply(m, m, &step); }
// cairo_matrix_translate would put the move before what the matrix already holds; this helper and
// the two below put their step after it. ApplyTransforms and Draw rely on that order.
void ThenTranslate(cairo_matrix_t* m, double x, double y) noexcept {
  cairo_matrix_t t;
  cairo_matrix_init_translate(&t, x, y);
  Then(m, t);
}
void ThenScale(cairo_matrix_t* m, double x, double y) noexcept {
  cairo_matrix_t s;
  cairo_matrix_init_scale(&s, x, y);
  Then(m, s);
}
void ThenRotate(cairo_matrix_t* m, double radians) noexcept {
  cairo_matrix_t r;
  cairo_matrix_init_rotate(&r, radians);
  Then(m, r);
}

// Kinds without an aspect of their own yield 0, for which ShapeBox leaves the box as it is.
double AspectOf(const VectorElement& e) noexcept {
  switch (e.kind) {
    case kRoundRect: return e.rectAspect;
    case kEllipse: return e.ellipseAspect;
    case kArc: return e.arcAspect;
    case kStar: return e.starAspect;
    case kTicks: return e.tickAspect;
    case kHorizontalLines: return e.hlinesAspect;
    case kVerticalLines: return e.vlinesAspect;
    default: return 0.0;
  }
}

// The rounded rectangle is not among these although it has an aspect: BuildOutline lays it out
// from the shape box directly, so its corners stay circular.
bool HasAspectMatrix(int kind) noexcept {
  return kind == kEllipse || kind == kArc || kind == kStar || kind == kTicks || kind == kHorizontalLines ||
         kind == kVerticalLines;
}

// These outlines are open lines that enclose no area, so a fill would paint nothing; FillOrStroke
// strokes them whatever `filled` says.
bool AlwaysStroked(int kind) noexcept {
  return kind == kLine || kind == kTicks || kind == kHorizontalLines || kind == kVerticalLines;
}

struct Point {
  double x, y;
};

// The curve from p1 to p2 that the neighbours p0 and p3 smooth.
void SmoothCurve(cairo_t* cr, Point p0, Point p1, Point p2, Point p3) {
  // The path's current point must already be p1. The control points are offset by an eighth of the
  // neighbours' chord, so two curves meeting at a point share a tangent there and form no corner.
  // For (0,0), (8,0), (16,8), (24,16) they are (10,1) and (14,6).
  cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 8.0, p1.y + (p2.y - p0.y) / 8.0, p2.x - (p3.x - p1.x) / 8.0,
                 p2.y - (p3.y - p1.y) / 8.0, p2.x, p2.y);
}

platform::FontSlant SlantOf(int slant) noexcept {
  return slant == 1 ? platform::FontSlant::Italic : slant == 2 ? platform::FontSlant::Oblique
                                                               : platform::FontSlant::Upright;
}

}  // namespace

// The change is cut towards zero before it is added: from 255 to 0 at 0.5 it is -127, which leaves
// 128. The blend's weight is not included; SetSource and DrawText apply it.
IArgbColour VectorElement::EffectiveColour() const noexcept {
  if (!colourAnimated) return colour;
  const auto mix = [this](int from, int to) { return from + static_cast<int>((to - from) * colourT); };
  return {mix(colour.A, colourTo.A), mix(colour.R, colourTo.R), mix(colour.G, colourTo.G), mix(colour.B, colourTo.B)};
}

// An aspect shrinks one side and leaves the other: in a 200 x 100 box, 25 makes the shape box 150
// x 100 and -25 makes it 200 x 75. The centre stays that of the full box.
VectorElement::Box VectorElement::ShapeBox(int w, int h) const noexcept {
  const double a = AspectOf(*this);
  Box box{double(w), double(h), w / 2.0, h / 2.0, double(w), double(h)};
  if (a > 0) box.sw = (1.0 - a / 100.0) * w;
  if (a < 0) box.sh = (1.0 + a / 100.0) * h;
  return box;
}

// Call it while the context's matrix is the identity: cairo ties a pattern to the matrix in force
// when it becomes the source, so under the element's matrix the gradient would scale and turn with
// the shape.
void VectorElement::SetSource(cairo_t* cr, double w, double h, const IBlendSpec* blend) const {
  const double weight = IBlendSpec::WeightOf(blend);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  if (!gradient) {
    const IArgbColour c = EffectiveColour();
    cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A * weight / 255.0);
    return;
  }
  cairo_pattern_t* pattern =
      gradientHorizontal ? cairo_pattern_create_linear(0.0, 0.0, w, 0.0) : cairo_pattern_create_linear(0.0, 0.0, 0.0, h);
  // A stop at 0.25 of a vertical gradient lands at 0.75 of the height from the top. With no stops
  // cairo treats the pattern as transparent, so the shape does not show.
  for (int i = 0; i < gradientStops.Count(); ++i) {
    const VectorGradientStop* s = gradientStops.At<VectorGradientStop>(i);
    // Vertical offsets count from the bottom.
    cairo_pattern_add_color_stop_rgba(pattern, gradientHorizontal ? s->offset : 1.0 - s->offset, s->red / 255.0,
                                      s->green / 255.0, s->blue / 255.0, s->alpha * weight / 255.0);
  }
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);  // the context holds it until the next source
}

void VectorElement::ApplyTransforms(cairo_matrix_t* m, double cx, double cy, double w, double h) const noexcept {
  // A pivot is an offset from the centre, not a position: 50 percent of a shape box 200 pixels
  // wide is 100 pixels to the right.
  const auto pivot = [&](double px, double py) {
    return fixedSize ? Point{px * scaleX, py * scaleY} : Point{px / 100.0 * w, py / 100.0 * h};
  };
  if (scaleOn) {
    const Point p = pivot(scalePivotX, scalePivotY);
    const double sx = Animated(scaleXPercent, scaleXPercentTo, scaleAnimated, scaleT);
    const double sy = Animated(scaleYPercent, scaleYPercentTo, scaleAnimated, scaleT);
    // Moving the pivot to the origin, scaling and moving back keeps the pivot in place while the
    // rest grows or shrinks around it. A factor of 0 makes the matrix singular; cairo then puts
    // the context into an error state and Draw shows nothing.
    ThenTranslate(m, -cx - p.x, -cy - p.y);
    ThenScale(m, sx / 100.0, sy / 100.0);
    ThenTranslate(m, cx + p.x, cy + p.y);
  }
  if (moveOn) {
    const double dx = Animated(moveX, moveXTo, moveAnimated, moveT);
    const double dy = Animated(moveY, moveYTo, moveAnimated, moveT);
    // The move follows the scale, so its distance is not scaled. The rotation below does swing the
    // moved shape, about a pivot that has not moved along.
    if (fixedSize)
      ThenTranslate(m, dx * scaleX, dy * scaleY);
    else
      ThenTranslate(m, dx / 100.0 * w, dy / 100.0 * h);
  }
  if (rotateOn) {
    const Point p = pivot(rotatePivotX, rotatePivotY);
    const double a = Animated(angle, angleTo, rotateAnimated, rotateT) * kDegree;
    // Turning back by the same angle about the centre first cancels the turn below, and a pure
    // shift remains. With the centre at (100, 100), a pivot 50 pixels to its right and 90 degrees,
    // each point moves by (50, -50).
    if (rotateKeepUpright) {
      ThenTranslate(m, -cx, -cy);
      ThenRotate(m, -a);
      ThenTranslate(m, cx, cy);
    }
    ThenTranslate(m, -cx - p.x, -cy - p.y);
    ThenRotate(m, a);
    ThenTranslate(m, cx + p.x, cy + p.y);
  }
}

// Lines of the length (percent of half the shape box across them) from the centre line
// outwards, the spacing (percent of half the box along them) apart, to one side or both;
// vertical ones are horizontal ones turned by 90 degrees.
void VectorElement::ParallelLines(cairo_t* cr, const Box& b, double length, double spacing, bool oneSided,
                                  bool vertical) {
  const double across = vertical ? b.sh : b.sw, along = vertical ? b.sw : b.sh;
  const double half = std::max(length / 100.0 * across / 2.0, 1.0);
  // The floor of 1 pixel also ends the loop below: with a step of 0, k * s would never pass the
  // limit.
  const double s = std::max(spacing / 100.0 * along / 2.0, 1.0);
  const auto to = [&](double u, double v) {
    if (vertical)
      cairo_line_to(cr, b.cx + v, b.cy + u);
    else
      cairo_line_to(cr, b.cx + u, b.cy + v);
  };
  // Counts outwards from the centre line: 100 pixels at a spacing of 20 percent give a step of 10,
  // so k runs from 0 to 5, which is 11 lines, or 6 when one-sided. Side 1 lies below the centre,
  // or right of it for vertical lines.
  for (int k = 0; k * s <= along / 2.0; ++k) {
    for (int side : {1, -1}) {
      if (side < 0 && (k == 0 || oneSided)) continue;
      // Without a current point cairo_line_to acts as a move, so the first `to` starts the line
      // and nothing links it to the one before.
      cairo_new_sub_path(cr);
      to(-half, side * k * s);
      to(half, side * k * s);
    }
  }
}

void VectorElement::BuildTextOutline(cairo_t* cr, const Box& b, Pass pass) const {
  cairo_set_font_face(cr, platform::ResolvedCairoFace(fontFace ? fontFace : "Verdana", bold != 0, SlantOf(slant)));
  // Cairo measures text in user space, so the matrix Draw has set does not change the extents
  // below. The font, its size and its options have to be set before measuring.
  cairo_set_font_size(cr, fontSize * scaleY);
  if (pass == Pass::Main) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_SUBPIXEL);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_RGB);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
  }
  const std::string utf8 = platform::TextAsUtf8(text.Get(), std::strlen(text.Get()));
  cairo_text_extents_t letter, extents;
  // The capital A, not the text, sets the centred baseline, so labels with and without descenders
  // line up. With an A 8 pixels high in a box of 40 the baseline is at 24 and the A spans 16 to
  // 24.
  cairo_text_extents(cr, "A", &letter);
  cairo_text_extents(cr, utf8.c_str(), &extents);
  const double y = vAlign == 0 ? extents.height : vAlign == 1 ? b.cy + letter.height / 2.0 : vAlign == 2 ? b.h : 0.0;
  // The text sits by its advance; its shadow by its ink, which differs by the side bearings.
  const double width = pass == Pass::Main ? extents.x_advance : extents.width;
  const double x = hAlign == 1 ? b.cx - width / 2.0 : hAlign == 2 ? b.w - width : 0.0;
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, utf8.c_str());
}

// Builds the path without painting it. Points pass through the matrix as they are added, so the
// caller sets it first and may reset it afterwards without moving the outline.
void VectorElement::BuildOutline(cairo_t* cr, const Box& b, Pass pass) const {
  // The radius of ellipse and arc is half the geometric mean of the sides, 30 for a box of 80 x
  // 45. Both are circular here; the aspect matrix from Draw flattens them.
  const double r = std::sqrt(b.w * b.h) / 2.0;
  // Adding 90 makes 0 degrees the bottom of the box, as y grows downwards, and larger angles run
  // clockwise. The star therefore starts with its bottom point.
  const auto at = [&](double rx, double ry, double degrees) {
    const double phi = (degrees + 90.0) * kDegree;
    return Point{b.cx + rx * std::cos(phi), b.cy + ry * std::sin(phi)};
  };
  switch (kind) {
    case kRoundRect: {
      const double left = (b.w - b.sw) / 2.0, top = (b.h - b.sh) / 2.0;
      // The percentage is of half the box's geometric mean: 20 in a box of 200 x 50 is 10 pixels.
      const double c = fixedSize ? std::sqrt(scaleY * scaleX) * cornerRadius
                                 : std::sqrt(b.h * b.w) * cornerRadius / 100.0 * 0.5;
      // The shadow keeps all four corners round.
      const bool all = pass == Pass::Shadow;
      const double tr = all || roundTopRight ? c : 0.0, br = all || roundBottomRight ? c : 0.0;
      const double bl = all || roundBottomLeft ? c : 0.0, tl = all || roundTopLeft ? c : 0.0;
      // cairo_arc joins each arc to the current point with a line, which draws the straight sides,
      // so the corners have to come in this clockwise order. A radius of 0 adds just the corner
      // point.
      cairo_arc(cr, left + b.sw - tr, top + tr, tr, -M_PI / 2.0, 0.0);
      cairo_arc(cr, left + b.sw - br, top + b.sh - br, br, 0.0, M_PI / 2.0);
      cairo_arc(cr, left + bl, top + b.sh - bl, bl, M_PI / 2.0, M_PI);
      cairo_arc(cr, left + tl, top + tl, tl, M_PI, 3.0 * M_PI / 2.0);
      cairo_close_path(cr);
      break;
    }
    case kEllipse:
      cairo_arc(cr, b.cx, b.cy, r, 0.0, 2.0 * M_PI);
      cairo_close_path(cr);
      break;
    case kArc: {
      const double start = Animated(arcStart, arcStartTo, arcAnimated, arcT);
      const double end = Animated(arcEnd, arcEndTo, arcAnimated, arcT);
      // Cairo counts angles from the right, hence the shift by 90 that puts 0 at the top. It
      // raises an end below the start by full turns, so 270 to 90 runs over the top.
      cairo_arc(cr, b.cx, b.cy, r, (start - 90.0) * kDegree, (end - 90.0) * kDegree);
      if (arcClosed != 0.0) cairo_close_path(cr);
      break;
    }
    case kStar: {
      const double rx = std::max(b.sw / 2.0, 1.0), ry = std::max(b.sh / 2.0, 1.0);
      const double inner = 1.0 - starInnerInset / 100.0;
      const double ix = std::max(b.sw / 2.0 * inner, 1.0), iy = std::max(b.sh / 2.0 * inner, 1.0);
      const double step = 360.0 / std::max(starPoints, 3);
      const Point first = at(rx, ry, 0.0);
      cairo_move_to(cr, first.x, first.y);
      for (int i = 0;; ++i) {
        const double a = i * step;
        const Point outer = at(rx, ry, a), mid = at(ix, iy, a + step / 2.0), next = at(rx, ry, a + step);
        if (starSmooth) {
          // A tip passes itself as its own outer neighbour, which aims its control point straight
          // at the inner point and keeps it sharp. The inner point has the tips on both sides as
          // neighbours and is rounded.
          SmoothCurve(cr, outer, outer, mid, next);
          SmoothCurve(cr, outer, mid, next, next);
        } else {
          cairo_line_to(cr, mid.x, mid.y);
          cairo_line_to(cr, next.x, next.y);
        }
        // Ends once the next tip is back at the start. The tolerance covers step sizes that are
        // not exact, such as 360 / 7, where a sum just short of 360 would add another point.
        if (a + step >= 360.0 - 1e-9) break;
      }
      cairo_close_path(cr);
      break;
    }
    case kTriangle: {
      const double half = std::max(triangleWidth / 100.0 * b.w / 2.0, 1.0);
      // The height counts down from the top edge: 50 percent of 80 pixels puts the base at y = 40.
      const double height = std::max(triangleHeight / 100.0 * b.h, 1.0);
      cairo_move_to(cr, b.cx - half, height);
      cairo_line_to(cr, b.cx, 0.0);
      cairo_line_to(cr, b.cx + half, height);
      cairo_close_path(cr);
      break;
    }
    case kLine:
      cairo_move_to(cr, b.cx, std::max(lineLength / 100.0 * b.h, 1.0));
      cairo_line_to(cr, b.cx, 0.0);
      break;
    case kTicks: {
      const double start = Animated(tickStart, tickStartTo, tickAnimated, tickT);
      const double end = Animated(tickEnd, tickEndTo, tickAnimated, tickT);
      const int count = std::max(tickCount, 1);
      // Insets count from the rim inwards: 0 and 20 at a radius of 100 draw each tick from 100 to
      // 80.
      const double from = 1.0 - tickStartInset / 100.0, to = 1.0 - tickEndInset / 100.0;
      const double rx = b.sw / 2.0, ry = b.sh / 2.0;
      // 45 intervals over 360 degrees put a tick every 8 degrees, and the last one falls on the
      // first. The floor of 1 on the count guards the division.
      for (int i = 0; i <= count; ++i) {
        const double phi = (start + (end - start) * i / count - 90.0) * kDegree;
        const double c = std::cos(phi), s = std::sin(phi);
        cairo_move_to(cr, b.cx + std::max(rx * from, 1.0) * c, b.cy + std::max(ry * from, 1.0) * s);
        cairo_line_to(cr, b.cx + std::max(rx * to, 1.0) * c, b.cy + std::max(ry * to, 1.0) * s);
      }
      break;
    }
    case kHorizontalLines:
      ParallelLines(cr, b, hlinesWidth, hlinesSpacing, hlinesOneSided, false);
      break;
    case kVerticalLines:
      ParallelLines(cr, b, vlinesHeight, vlinesSpacing, vlinesOneSided, true);
      break;
    case kCurvePath: {
      const int n = curveNodes.Count();
      if (n < 2) break;
      // Node x 256 in a box 200 wide gives 100, the centre.
      const auto px = [&](double v) { return (v - 128.0) / 256.0 * b.w; };
      const auto py = [&](double v) { return (v - 128.0) / 256.0 * b.h; };
      const auto node = [&](int i) { return curveNodes.At<VectorPathNode>(i); };
      cairo_move_to(cr, px(node(0)->x), py(node(0)->y));
      const auto curve = [&](const VectorPathNode* from, const VectorPathNode* to) {
        cairo_curve_to(cr, px(from->outX), py(from->outY), px(to->inX), py(to->inY), px(to->x), py(to->y));
      };
      for (int i = 1; i < n; ++i) curve(node(i - 1), node(i));
      if (curveClosed) {
        // This curve uses the last node's outgoing and the first node's incoming control point,
        // which an open path leaves unused.
        curve(node(n - 1), node(0));
        cairo_close_path(cr);
      }
      break;
    }
    case kTextPath:
      BuildTextOutline(cr, b, pass);
      break;
    case kSegmentPath: {
      cairo_new_path(cr);
      cairo_set_tolerance(cr, 0.1);
      cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      const auto* s = static_cast<const VectorPathSegment*>(segments.Data());
      // Segments are placed by the scale factors alone, from the box's top left corner, so the box
      // size does not stretch them. Unknown kinds are skipped.
      for (int i = 0, n = SegmentCount(); i < n; ++i, ++s) {
        const double x1 = s->x1 * scaleX, y1 = s->y1 * scaleY;
        switch (s->kind) {
          case VectorPathSegment::kMoveTo: cairo_move_to(cr, x1, y1); break;
          case VectorPathSegment::kLineTo: cairo_line_to(cr, x1, y1); break;
          case VectorPathSegment::kCurveTo:
            cairo_curve_to(cr, x1, y1, s->x2 * scaleX, s->y2 * scaleY, s->x3 * scaleX, s->y3 * scaleY);
            break;
          case VectorPathSegment::kClose: cairo_close_path(cr); break;
          default: break;
        }
      }
      break;
    }
    default:  // no shape, and the image no element carries
      break;
  }
}

void VectorElement::FillOrStroke(cairo_t* cr, const Box& b) const {
  // cairo_fill and cairo_stroke both clear the path, so the main outline in Draw starts without
  // the shadow's.
  if (!AlwaysStroked(kind) && filled) {
    cairo_fill(cr);
    return;
  }
  cairo_set_line_cap(cr, static_cast<cairo_line_cap_t>(std::clamp(lineCap, 0, 2)));
  cairo_set_line_join(cr, static_cast<cairo_line_join_t>(std::clamp(lineJoin, 0, 2)));
  // A relative width of 10 percent with a shape 200 wide is 10 pixels, and at least 1. For
  // fixed-size elements the floor applies before the scale, so a width of 1 at scale 0.5 becomes
  // 0.5.
  cairo_set_line_width(cr, fixedSize ? std::sqrt(scaleY * scaleX) * std::max(lineWidth, 1.0)
                                     : std::max(lineWidth / 100.0 * b.sw * 0.5, 1.0));
  // The single entry serves for dashes and gaps alike, in pixels that do not follow the scale.
  // Cairo puts the context into an error state for a dash of 0, hence the test.
  if (kind == kSegmentPath && dashed && dashLength > 0.0) cairo_set_dash(cr, &dashLength, 1, 0.0);
  cairo_stroke(cr);
}

void VectorElement::DrawText(IGraphics* graphics, const IBounds& bounds, const IBlendSpec* blend) const {
  // A copy: the font it finds belongs to this editor's cache, which may close before the graphic.
  IFontStyle style = fontStyle;
  style.font = nullptr;
  // Colour and weight go into the copy as well, so fontStyle keeps its own and repeated draws do
  // not fade it further.
  style.colour = EffectiveColour();
  style.colour.A = static_cast<int32_t>(style.colour.A * IBlendSpec::WeightOf(blend));
  IBounds box = bounds;
  graphics->PaintText(&style, text.Get(), &box);
}

// Hands the surface over to the caller, who must give it back through ReturnSurface. The result is
// blank in either case, and a failed creation gives an error surface rather than null, which Draw
// detects by its status.
cairo_surface_t* VectorElement::TakeSurface(int width, int height) noexcept {
  cairo_surface_t* surface = mSurface;
  mSurface = nullptr;
  if (surface && cairo_image_surface_get_width(surface) == width && cairo_image_surface_get_height(surface) == height) {
    cairo_surface_flush(surface);
    // Clears whole rows by the stride, which may exceed the width in bytes. Cairo requires the
    // flush before direct access to the pixels and the dirty mark after it.
    std::memset(cairo_image_surface_get_data(surface), 0, size_t(cairo_image_surface_get_stride(surface)) * height);
    cairo_surface_mark_dirty(surface);
    return surface;
  }
  if (surface) cairo_surface_destroy(surface);
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

// Relies on TakeSurface having emptied mSurface; a surface still held there would leak. A failed
// surface is not kept, so the next draw starts with a new one.
void VectorElement::ReturnSurface(cairo_surface_t* surface) noexcept {
  if (mCacheSurface && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
    mSurface = surface;
  else
    cairo_surface_destroy(surface);
}

bool VectorElement::Draw(IGraphics* graphics, const IBounds& bounds, const IBlendSpec* blend) {
  const int w = bounds.Width(), h = bounds.Height();
  if (!visible || !graphics || w <= 0 || h <= 0) return true;
  if (kind == kText) {
    DrawText(graphics, bounds, blend);
    return true;
  }
  // Room for a fixed-size shadow to the right and below; one to the left or above draws within
  // the bounds rather than shrinking the surface.
  IBounds surfaceBounds = bounds;
  if (fixedSize && shadow) {
    // A shadowDx of 3 at scale 2 adds 4 x 6 = 24 pixels on the right; a negative offset adds none.
    surfaceBounds.right += 4 * std::max(0, static_cast<int>(shadowDx * scaleX));
    surfaceBounds.bottom += 4 * std::max(0, static_cast<int>(shadowDy * scaleY));
  }
  cairo_surface_t* surface = TakeSurface(surfaceBounds.Width(), surfaceBounds.Height());
  cairo_t* cr = cairo_create(surface);
  // The box comes from the caller's bounds, not the enlarged surface, so the room for a shadow
  // neither moves nor resizes the shape.
  const Box box = ShapeBox(w, h);
  cairo_matrix_t base;
  cairo_matrix_init_identity(&base);
  if (HasAspectMatrix(kind)) {
    ThenTranslate(&base, -box.cx, -box.cy);
    ThenScale(&base, box.sw / box.w, box.sh / box.h);
    ThenTranslate(&base, box.cx, box.cy);
  }
  ApplyTransforms(&base, box.cx, box.cy, box.sw, box.sh);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);

  if (shadow) {
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, shadowColour.R / 255.0, shadowColour.G / 255.0, shadowColour.B / 255.0,
                          shadowOpacity / 100.0);
    cairo_new_sub_path(cr);
    // The offset comes after all transforms, so the shadow falls in the same direction however the
    // element is turned or scaled.
    cairo_matrix_t m = base;
    if (fixedSize)
      ThenTranslate(&m, shadowDx * scaleX, shadowDy * scaleY);
    else
      ThenTranslate(&m, shadowDx / 100.0 * w, shadowDy / 100.0 * h);
    cairo_set_matrix(cr, &m);
    BuildOutline(cr, box, Pass::Shadow);
    // The path keeps its transformed points, while the pen follows the matrix in force at the
    // stroke. Back at the identity, the line width is not scaled or skewed by the transforms.
    cairo_set_matrix(cr, &identity);
    FillOrStroke(cr, box);
    // The blur has to run before the main shape goes onto the same surface, or it would soften
    // that too. Half the value is cut to an integer: 5 gives 2.
    if (shadowBlurEnabled && shadowBlur > 0.0) {
      cairo_surface_flush(surface);
      tesquel::BlurSurface(surface, std::max(surfaceBounds.Width(), surfaceBounds.Height()),
                           static_cast<int>(shadowBlur * 0.5));
    }
  }

  SetSource(cr, box.sw, box.sh, blend);
  cairo_new_sub_path(cr);
  cairo_set_matrix(cr, &base);
  BuildOutline(cr, box, Pass::Main);
  cairo_set_matrix(cr, &identity);
  FillOrStroke(cr, box);

  // A failed surface or drawing shows nothing.
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  // The status had to be read before this call releases the context; the surface lives on until
  // ReturnSurface.
  cairo_destroy(cr);
  if (drawn) {
    cairo_surface_flush(surface);
    ApplySurfaceEffects(surface, surfaceBounds);
    BlitSurface(graphics, surface, surfaceBounds, emboss != 0.0 || edge != 0.0);
  }
  ReturnSurface(surface);
  return true;
}

void VectorElement::ApplySurfaceEffects(cairo_surface_t* surface, const IBounds& bounds) const noexcept {
  if (!effectsEnabled) return;
  // Blur comes first, while the pixels are still premultiplied, and the other two work on its
  // result. A blurRadius of 5 at scale 2 x 2 passes 5. Blur needs a positive value, whereas emboss
  // and edge also take negative ones.
  if (blurRadius > 0.0)
    tesquel::BlurSurface(surface, std::max(bounds.Width(), bounds.Height()),
                         static_cast<int>(std::sqrt(scaleX * scaleY) * blurRadius * 0.5));
  if (emboss != 0.0) tesquel::EmbossSurface(surface, emboss);
  if (edge != 0.0) tesquel::EnhanceEdges(surface, edge);
}

void VectorElement::BlitSurface(IGraphics* graphics, cairo_surface_t* surface, const IBounds& bounds,
                                bool keepPremultiplied) noexcept {
  cairo_surface_flush(surface);
  // The compositor takes premultiplied pixels, which a drawn surface holds; pixels an effect
  // wrote stand for straight colours and are multiplied first.
  if (keepPremultiplied) tesquel::PremultiplySurface(surface);
  graphics->BlitCairoSurface(surface, bounds);
}
