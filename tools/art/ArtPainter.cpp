/*
 * Draws one art image with cairo and writes it as a PNG. PaintArtImage makes a surface for the
 * whole image, moves and clips it to each frame in turn and calls PaintFrame, which draws the
 * style for the frame's t, hands the styles it has no case for to PaintMeterArt, and lays the
 * table's elements on top. When all frames are done the surface is flushed and WritePng reads its
 * pixels. The helpers share the cairo context, with its current path, colour and line settings, so
 * code that keeps a path after filling must stroke or clear it before the next shape.
 */
#include "tools/art/ArtPainter.h"

#include <cairo.h>
#include <png.h>

#include "tools/art/ArtIcons.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace art {

namespace {

// Parts run from 0 to 1 and are not multiplied by the opacity, which is how cairo takes a source
// colour. The default opacity lets {0, 0, 0} stand for solid black in Mix.
struct Rgb {
  double r, g, b;
  double a = 1;
};

// 0xAARRGGBB, a top byte of 0 opaque.
Rgb ToRgb(uint32_t c) {
  // 0x80ff0000 gives full red at opacity 128 / 255, about 0.5; 0x00ff0000 gives the same red at
  // opacity 1.
  return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, (c >> 24) ? (c >> 24) / 255.0 : 1.0};
}

// Blends opacity along with the colour, in a straight line: from 0.2 to 0.6 at t 0.25 is 0.3. t is
// not limited, so callers keep it from 0 to 1.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void SetRgb(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Adds the outline to the path and leaves filling or stroking to the caller. The new sub-path
// keeps cairo from joining the first arc to an earlier point; the straight sides are the lines
// cairo draws from one arc to the next. A radius above half the shorter side would make the
// corners cross.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// t is the share of white, or of black in Darker, so Darker(c, 0.8) keeps a fifth of c.
Rgb Lighter(const Rgb& c, double t) { return Mix(c, {1, 1, 1}, t); }
Rgb Darker(const Rgb& c, double t) { return Mix(c, {0, 0, 0}, t); }

// Fills the current path from top at y0 to bottom at y1 and keeps the path, so a caller can stroke
// the same outline next. One that does not must call cairo_new_path, or the shape joins whatever
// is drawn after it.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, gradient);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so this only gives up the one taken here.
  cairo_pattern_destroy(gradient);
}

// A text centred on the point, in the element's font; the box it is fitted in is four sizes wide.
void PaintCentredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, const Rgb& colour,
                      bool bold);

// The point at radius r and angle degrees clockwise from up about (cx, cy).
void Polar(double cx, double cy, double r, double degrees, double* x, double* y) {
  // y grows downwards, hence the minus before the cosine: 0 degrees gives (cx, cy - r) and 90
  // degrees (cx + r, cy).
  const double a = degrees * M_PI / 180;
  *x = cx + r * std::sin(a);
  *y = cy - r * std::cos(a);
}

// A text vertically centred on its capitals in the box; '~' breaks it into lines.
void PaintText(cairo_t* cr, const std::string& text, double x, double y, double w, double h, double size,
               const Rgb& colour, char align, bool bold) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  std::vector<std::string> lines;
  // Pushes a piece before testing for the end, so a text without '~' is one line and "~~" gives
  // empty lines that still take up height.
  for (size_t start = 0;;) {
    const size_t cut = text.find('~', start);
    lines.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  // A text wider than its box is set smaller until it fits.
  double widest = 0;
  for (const std::string& line : lines) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, line.c_str(), &extents);
    widest = std::fmax(widest, extents.x_advance);
  }
  if (widest > w && widest > 0) {
    size *= w / widest;
    cairo_set_font_size(cr, size);
  }
  const double lineHeight = size * 1.2;
  // Centres the block of lines: size 10 gives a line height of 12, and two lines in a box from 0
  // to 40 have their centres at 14 and 26.
  const double firstCentre = y + h / 2 - lineHeight * (lines.size() - 1) / 2;
  SetRgb(cr, colour);
  for (size_t i = 0; i < lines.size(); ++i) {
    cairo_text_extents_t extents;
    // Measured again because the font size may have been reduced since the first pass.
    cairo_text_extents(cr, lines[i].c_str(), &extents);
    const double tx = align == 'l' ? x : align == 'r' ? x + w - extents.x_advance : x + (w - extents.x_advance) / 2;
    // cairo places text by its baseline, so that is put 0.36 of the size below the line's centre.
    // Using the measured height instead would make lines with and without descenders sit
    // differently.
    cairo_move_to(cr, tx, firstCentre + i * lineHeight + size * 0.36);
    cairo_show_text(cr, lines[i].c_str());
  }
}

// Fills with the colour already set and uses up the path.
void Triangle(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3) {
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_line_to(cr, x3, y3);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void PaintCentredText(cairo_t* cr, const std::string& text, double cx, double cy, double size, const Rgb& colour,
                      bool bold) {
  // For size 10 at (50, 50) the box runs from 30 to 70 across and 45 to 55 down; PaintText shrinks
  // a word wider than those 40 pixels.
  PaintText(cr, text, cx - 2 * size, cy - size / 2, 4 * size, size, size, colour, 'c', bold);
}

// A glyph label (see ArtImageSpec.h) centred in the box; false for a name it does not know.
bool PaintGlyph(cairo_t* cr, const std::string& name, double x, double y, double w, double h, const Rgb& colour) {
  // Everything is measured from r, a quarter of the shorter side: a box of 40 by 20 gives d 10, r
  // 5 and a stroke of about 1.7. The colour and line settings are changed even when the name turns
  // out to be unknown, but nothing is drawn then.
  const double d = std::fmin(w, h) * 0.5, cx = x + w / 2, cy = y + h / 2, r = d / 2;
  const double stroke = std::fmax(1.0, d / 6);
  SetRgb(cr, colour);
  cairo_set_line_width(cr, stroke);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  if (name == "left") {
    Triangle(cr, cx - r * 0.8, cy, cx + r * 0.6, cy - r, cx + r * 0.6, cy + r);
  } else if (name == "right") {
    Triangle(cr, cx + r * 0.8, cy, cx - r * 0.6, cy - r, cx - r * 0.6, cy + r);
  } else if (name == "up") {
    Triangle(cr, cx, cy - r * 0.7, cx - r, cy + r * 0.5, cx + r, cy + r * 0.5);
  } else if (name == "down") {
    Triangle(cr, cx, cy + r * 0.7, cx - r, cy - r * 0.5, cx + r, cy - r * 0.5);
  } else if (name == "plus" || name == "minus") {
    cairo_move_to(cr, cx - r, cy);
    cairo_line_to(cr, cx + r, cy);
    if (name == "plus") {
      cairo_move_to(cr, cx, cy - r);
      cairo_line_to(cr, cx, cy + r);
    }
    cairo_stroke(cr);
  } else if (name == "menu") {
    for (int i = -1; i <= 1; ++i) {
      cairo_move_to(cr, cx - r, cy + i * r * 0.7);
      cairo_line_to(cr, cx + r, cy + i * r * 0.7);
    }
    cairo_stroke(cr);
  } else if (name == "power") {
    // The angles leave 1.4 radians, about 80 degrees, open around the top, where the upright
    // stroke below goes.
    cairo_arc(cr, cx, cy + r * 0.1, r * 0.85, -M_PI / 2 + 0.7, 3 * M_PI / 2 - 0.7);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy - r * 1.0);
    cairo_line_to(cr, cx, cy - r * 0.1);
    cairo_stroke(cr);
  } else if (name == "link") {
    // Two links of a chain, side by side and overlapping.
    for (double side : {-1.0, 1.0}) {
      // The links are centred 0.45 r to either side and reach 0.75 r from there, so they overlap
      // from -0.3 r to +0.3 r.
      RoundedRect(cr, cx + side * r * 0.45 - r * 0.75, cy - r * 0.45, r * 1.5, r * 0.9, r * 0.45);
      cairo_stroke(cr);
    }
  } else if (name == "gear") {
    // Eight teeth 45 degrees apart run from 0.6 r to 1.1 r; the circle at 0.7 r is stroked across
    // their inner ends and ties them together.
    for (int i = 0; i < 8; ++i) {
      const double a = i * M_PI / 4;
      cairo_move_to(cr, cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6);
      cairo_line_to(cr, cx + std::cos(a) * r * 1.1, cy + std::sin(a) * r * 1.1);
    }
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * M_PI);
    cairo_stroke(cr);
  } else {
    return false;
  }
  return true;
}

// A label, a glyph when it starts with '@'.
void PaintLabel(cairo_t* cr, const std::string& label, double x, double y, double w, double h, double size,
                const Rgb& colour, char align) {
  if (label.empty()) return;
  // A name PaintGlyph does not know falls through and is drawn as plain text, '@' included. Glyphs
  // take their size from the box, not from `size`.
  if (label[0] == '@' && PaintGlyph(cr, label.substr(1), x, y, w, h, colour)) return;
  PaintText(cr, label, x, y, w, h, size, colour, align, true);
}

// Draws in list order, so later elements cover earlier ones. Coordinates and sizes are in drawn
// pixels and are multiplied by the scale here, as is the radius or line width.
void PaintElements(cairo_t* cr, const ArtImageSpec& spec, int frame) {
  const double s = spec.scale;
  for (const ArtElement& e : spec.elements) {
    // The frame argument counts from 0 and the element's from 1, so an element for frame 3 is
    // drawn when the argument is 2.
    if (e.frame != 0 && e.frame != frame + 1) continue;
    switch (e.kind) {
      case ArtElement::Rect:
        // The radius is capped at half the shorter side: a box of 40 by 10 with radius 8 is drawn
        // with 5, which keeps RoundedRect's corners from crossing.
        RoundedRect(cr, e.x * s, e.y * s, e.w * s, e.h * s, std::fmin(e.size * s, std::fmin(e.w, e.h) * s / 2));
        FillVertical(cr, e.y * s, (e.y + e.h) * s, ToRgb(e.colour1), ToRgb(e.hasColour2 ? e.colour2 : e.colour1));
        if (e.hasBorder) {
          SetRgb(cr, ToRgb(e.border));
          // The border is one drawn pixel wide and centred on the edge, so half of it lies outside
          // the box.
          cairo_set_line_width(cr, s);
          cairo_stroke(cr);
        }
        // Without a border the path kept by FillVertical is still there and would become part of
        // the next element.
        cairo_new_path(cr);
        break;
      case ArtElement::Line:
        SetRgb(cr, ToRgb(e.colour1));
        cairo_set_line_width(cr, e.size * s);
        // Butt ends stop the line exactly at its points. The cap is set each time because styles
        // and glyphs drawn earlier may have left it round.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_move_to(cr, e.x * s, e.y * s);
        cairo_line_to(cr, e.w * s, e.h * s);
        cairo_stroke(cr);
        break;
      case ArtElement::Arc:
        SetRgb(cr, ToRgb(e.colour1));
        cairo_set_line_width(cr, e.size * s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        // cairo_show_text leaves a current point behind, and cairo_arc would draw a line from it
        // to the start of the arc.
        cairo_new_path(cr);
        // cairo counts angles from the right, so 90 is taken off to count from the top. An end
        // below the start is raised by whole turns: from 135 to -135 runs through the bottom, the
        // same as 135 to 225.
        cairo_arc(cr, e.x * s, e.y * s, e.w * s, (e.h - 90) * M_PI / 180, (e.to - 90) * M_PI / 180);
        cairo_stroke(cr);
        break;
      case ArtElement::Text:
        PaintText(cr, e.text, e.x * s, e.y * s, e.w * s, e.h * s, e.size * s, ToRgb(e.colour1), e.align, e.bold);
        break;
      case ArtElement::Tick: {
        double x1, y1, x2, y2;
        Polar(e.x * s, e.y * s, e.w * s, e.to, &x1, &y1);
        Polar(e.x * s, e.y * s, e.h * s, e.to, &x2, &y2);
        SetRgb(cr, ToRgb(e.colour1));
        cairo_set_line_width(cr, e.size * s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_move_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_stroke(cr);
        break;
      }
      case ArtElement::Label: {
        double x, y;
        Polar(e.x * s, e.y * s, e.w * s, e.to, &x, &y);
        PaintCentredText(cr, e.text, x, y, e.size * s, ToRgb(e.colour1), e.bold);
        break;
      }
      case ArtElement::Poly:
        // On an empty path the first cairo_line_to acts as a move, so the loop needs no special
        // first corner; an older point would become an extra one.
        cairo_new_path(cr);
        for (size_t i = 0; i + 1 < e.points.size(); i += 2) cairo_line_to(cr, e.points[i] * s, e.points[i + 1] * s);
        cairo_close_path(cr);
        SetRgb(cr, ToRgb(e.colour1));
        cairo_fill(cr);
        break;
      case ArtElement::Disc: {
        const Rgb inner = ToRgb(e.colour1), outer = ToRgb(e.hasColour2 ? e.colour2 : e.colour1);
        // Shades from radius 0 at the centre out to the full radius. Without a second colour both
        // stops are equal and the disc is flat.
        cairo_pattern_t* shade = cairo_pattern_create_radial(e.x * s, e.y * s, 0, e.x * s, e.y * s, e.w * s);
        cairo_pattern_add_color_stop_rgba(shade, 0, inner.r, inner.g, inner.b, inner.a);
        cairo_pattern_add_color_stop_rgba(shade, 1, outer.r, outer.g, outer.b, outer.a);
        cairo_new_path(cr);
        cairo_arc(cr, e.x * s, e.y * s, e.w * s, 0, 2 * M_PI);
        cairo_set_source(cr, shade);
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
        break;
      }
    }
  }
}

// One frame, drawn in a frame-sized area at the origin; t runs from 0 (frame 1) to 1 (last).
void PaintFrame(cairo_t* cr, const ArtImageSpec& spec, int frame, double t) {
  // Sizes of one frame in image pixels. Lengths in the cases below are usually a multiple of the
  // scale u, so art drawn at scale 2 keeps its proportions.
  const double w = spec.FrameWidth();
  const double h = spec.FrameHeight();
  const Rgb c1 = ToRgb(spec.colour1);
  const Rgb c2 = ToRgb(spec.colour2);
  switch (spec.style) {
    case ArtStyle::Flat:
      SetRgb(cr, Mix(c1, c2, t));
      cairo_paint(cr);
      break;
    case ArtStyle::Gradient:
    case ArtStyle::Panel: {
      // The gradient spans h, the height of the area passed in. For the Gradient style
      // PaintArtImage passes the whole image as one frame.
      cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
      cairo_pattern_add_color_stop_rgb(gradient, 0, c1.r, c1.g, c1.b);
      cairo_pattern_add_color_stop_rgb(gradient, 1, c2.r, c2.g, c2.b);
      cairo_set_source(cr, gradient);
      cairo_paint(cr);
      cairo_pattern_destroy(gradient);
      if (spec.style == ArtStyle::Panel) {
        SetRgb(cr, Mix(c1, {0, 0, 0}, 0.5));
        cairo_set_line_width(cr, 2.0);
        // A stroke lies half to each side of its path, so with a width of 2 the inset of 1 keeps
        // the border wholly inside the frame.
        cairo_rectangle(cr, 1, 1, w - 2, h - 2);
        cairo_stroke(cr);
      }
      break;
    }
    case ArtStyle::Knob: {
      const double cx = w / 2, cy = h / 2, radius = std::fmax(1.0, std::fmin(w, h) / 2 - 2);
      cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
      SetRgb(cr, c1);
      cairo_fill_preserve(cr);
      SetRgb(cr, Mix(c1, {0, 0, 0}, 0.6));
      cairo_set_line_width(cr, std::fmax(1.0, radius / 12));
      cairo_stroke(cr);
      // cairo's zero points right, so 90 degrees are taken off: t 0.5 gives -90, straight up, and
      // t 0 gives -225, the lower left.
      const double angle = (-135.0 + 270.0 * t - 90.0) * M_PI / 180.0;
      SetRgb(cr, c2);
      cairo_set_line_width(cr, std::fmax(1.0, radius / 6));
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, cx + std::cos(angle) * radius * 0.25, cy + std::sin(angle) * radius * 0.25);
      cairo_line_to(cr, cx + std::cos(angle) * radius * 0.85, cy + std::sin(angle) * radius * 0.85);
      cairo_stroke(cr);
      break;
    }
    case ArtStyle::Button: {
      // Small buttons get an inset of a quarter of their shorter side instead of 2, so the face
      // does not vanish.
      const double inset = std::fmin(2.0, std::fmin(w, h) / 4);
      RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, std::fmin(w, h) / 5);
      SetRgb(cr, Mix(c1, c2, t));
      cairo_fill_preserve(cr);
      SetRgb(cr, Mix(c1, {0, 0, 0}, 0.5));
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
      break;
    }
    case ArtStyle::Dial: {
      const double u = spec.scale, cx = w / 2, cy = h / 2, radius = std::fmin(w, h) / 2 - 2 * u;
      // Clockwise from the right, 135 degrees is the lower left, and 270 more end at the lower
      // right. At t 0.5 `at` is 270 degrees, straight up.
      const double start = (90.0 + 45.0) * M_PI / 180.0, end = start + 270.0 * M_PI / 180.0;
      const double at = start + 270.0 * t * M_PI / 180.0;
      const double ring = radius * 0.14;
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(cr, ring);
      SetRgb(cr, Darker(c1, 0.55));
      cairo_arc(cr, cx, cy, radius - ring / 2, start, end);
      cairo_stroke(cr);
      SetRgb(cr, c2);
      // The smallest sweep keeps the arc from being empty at t 0; with round caps it shows as a
      // dot at the start of the ring.
      cairo_arc(cr, cx, cy, radius - ring / 2, start, std::fmax(at, start + 0.001));
      cairo_stroke(cr);
      // With radius 50 the ring is 7 wide, from 43 to 50, and the cap's radius is 36.7, which
      // leaves a gap between them.
      const double cap = radius - ring * 1.9;
      cairo_arc(cr, cx, cy, cap, 0, 2 * M_PI);
      FillVertical(cr, cy - cap, cy + cap, Lighter(c1, 0.18), Darker(c1, 0.35));
      SetRgb(cr, Darker(c1, 0.7));
      cairo_set_line_width(cr, u);
      cairo_stroke(cr);
      cairo_arc(cr, cx, cy, cap * 0.72, 0, 2 * M_PI);
      SetRgb(cr, Darker(c1, 0.45));
      cairo_fill(cr);
      SetRgb(cr, Lighter(c2, 0.2));
      // The dot sits at 0.86 of the cap, on the rim left between the darker inner disc at 0.72 and
      // the cap's edge, and turns with the end of the lit arc.
      cairo_arc(cr, cx + std::cos(at) * cap * 0.86, cy + std::sin(at) * cap * 0.86, std::fmax(u, cap * 0.08), 0,
                2 * M_PI);
      cairo_fill(cr);
      break;
    }
    case ArtStyle::Selector: {
      const double u = spec.scale, inset = u;
      RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, 3 * u);
      FillVertical(cr, 0, h, Lighter(c1, 0.1), Darker(c1, 0.15));
      SetRgb(cr, Darker(c1, 0.6));
      cairo_set_line_width(cr, u);
      cairo_stroke(cr);
      // Narrow fields and labels of several lines are centred without the menu mark.
      const bool compact = w < 1.6 * h || spec.Label(frame).find('~') != std::string::npos;
      const double size = std::fmin(h * 0.42, 10 * u);
      if (compact) {
        PaintLabel(cr, spec.Label(frame), 0, 0, w, h, size, c2, 'c');
      } else {
        const double mark = h * 0.16;
        SetRgb(cr, Darker(c2, 0.3));
        // The mark ends 4 u from the right edge. The label's box below runs from 5 u to exactly
        // the mark's left corner, so a long label shrinks rather than running under it.
        Triangle(cr, w - 4 * u - 2 * mark, h / 2 - mark / 2, w - 4 * u, h / 2 - mark / 2, w - 4 * u - mark,
                 h / 2 + mark / 2);
        PaintLabel(cr, spec.Label(frame), 5 * u, 0, w - 9 * u - 2 * mark, h, size, c2, 'c');
      }
      break;
    }
    case ArtStyle::Switch: {
      const double u = spec.scale, inset = u;
      const Rgb face = Mix(c1, c2, t);
      RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, std::fmin(4 * u, std::fmin(w, h) / 4));
      FillVertical(cr, 0, h, Lighter(face, 0.12), Darker(face, 0.18));
      SetRgb(cr, t > 0.5 ? Lighter(c2, 0.25) : Darker(c1, 0.6));
      cairo_set_line_width(cr, u);
      cairo_stroke(cr);
      // The ink turns dark on a lit face and light on a dark one, changing with the outline past t
      // 0.5. A switch of one frame has t 0 and is drawn dark.
      const Rgb ink = t > 0.5 ? Darker(c2, 0.8) : Lighter(c1, 0.55);
      PaintLabel(cr, spec.Label(frame), 0, 0, w, h, std::fmin(h * 0.36, 9 * u), ink, 'c');
      break;
    }
    case ArtStyle::Lamp: {
      const double u = spec.scale;
      RoundedRect(cr, 0.5 * u, 0.5 * u, w - u, h - u, std::fmin(w, h) / 3);
      // At t 0 the lamp keeps a fifth of its colour, so it can be told apart while off; the
      // lighter top comes in with t.
      const Rgb lit = Mix(Darker(c2, 0.8), c2, t);
      FillVertical(cr, 0, h, Lighter(lit, 0.25 * t), lit);
      SetRgb(cr, Darker(c1, 0.3));
      cairo_set_line_width(cr, 0.5 * u);
      cairo_stroke(cr);
      break;
    }
    case ArtStyle::Meter: {
      // Amber from two thirds of the height up, the second colour from five sixths: 0 dB and
      // -12 dB of a -60..+12 dB bar.
      const double u = spec.scale, segment = 3 * u, gap = u;
      // Without a column the bar takes the frame's width less u at each side; with one, its drawn
      // pixels are scaled to image pixels. The vertical extent follows columnHeight in the same
      // way.
      const double left = spec.columnWidth > 0 ? spec.columnX * u : u;
      const double across = spec.columnWidth > 0 ? spec.columnWidth * u : w - 2 * u;
      const double top = spec.columnHeight > 0 ? spec.columnY * u : 0;
      const double tall = spec.columnHeight > 0 ? spec.columnHeight * u : h;
      // Steps from the bottom up, so whole segments line up with the foot of the bar and any
      // remainder falls at the top, where fmax keeps the rectangle from starting above the column.
      for (double y = top + tall; y > top; y -= segment) {
        // The height of the segment's middle as a share of the bar: with u 1 and a height of 90
        // the lowest is 1.5 / 90, about 0.017, so none is lit at t 0.
        const double level = 1.0 - (y - top - segment / 2) / tall;
        const Rgb amber = {0.95, 0.72, 0.2};
        // Below the amber zone level * 1.5 runs from 0 to 1, so the first colour rises from a
        // quarter darker at the foot to its full value at two thirds.
        const Rgb colour = level >= 5.0 / 6 ? c2 : level >= 2.0 / 3 ? amber : Mix(Darker(c1, 0.25), c1, level * 1.5);
        // A meter of one frame has t 0 and would be dark, so it is drawn fully lit.
        const bool lit = spec.frames == 1 || level < t;
        SetRgb(cr, lit ? colour : Darker(colour, 0.82));
        cairo_rectangle(cr, left, std::fmax(top, y - segment + gap), across, segment - gap);
        cairo_fill(cr);
      }
      break;
    }
    case ArtStyle::Reduction: {
      const double u = spec.scale, segment = 3 * u, gap = u;
      const double left = spec.columnWidth > 0 ? spec.columnX * u : 2 * u;
      const double across = spec.columnWidth > 0 ? spec.columnWidth * u : w - 4 * u;
      const double top = spec.columnHeight > 0 ? spec.columnY * u : 0;
      const double tall = spec.columnHeight > 0 ? spec.columnHeight * u : h;
      // Only whole segments are drawn, with half a pixel of slack so that a column just short of a
      // multiple keeps its last one.
      for (double y = 0; y + segment <= tall + 0.5; y += segment) {
        // A segment is lit once its middle is passed: with u 1, a height of 90 and t 0.5 the limit
        // is 45, and 15 of 30 segments light, the last with its middle at 43.5.
        const bool lit = y + segment / 2 < t * tall;
        SetRgb(cr, lit ? Mix(c2, {1, 1, 1}, 0.15 * (1 - y / tall)) : c1);
        cairo_rectangle(cr, left, top + y + gap / 2, across, segment - gap);
        cairo_fill(cr);
      }
      break;
    }
    case ArtStyle::Ring: {
      const double u = spec.scale, cx = w / 2, cy = h / 2, outer = std::fmin(w, h) / 2 - u;
      const double width = outer * 0.12, radius = outer - width / 2;
      constexpr int kSegments = 60;
      const double span = 270.0 / kSegments;
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      cairo_set_line_width(cr, width);
      for (int i = 0; i < kSegments; ++i) {
        // Each segment has 4.5 degrees, with 12 percent left free at both ends; the first runs
        // from -134.46 to -131.04.
        const double from = -135.0 + i * span + span * 0.12, to = from + span * 0.76;
        // Judged at the segment's middle: t 0.5 lights 30 of the 60. The tiny allowance keeps
        // rounding from dropping a segment whose middle falls exactly on t.
        const bool lit = (i + 0.5) / kSegments <= t + 1e-9 && t > 0;
        SetRgb(cr, lit ? Mix(c2, {1, 1, 1}, 0.2 * i / kSegments) : c1);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, radius, (from - 90) * M_PI / 180, (to - 90) * M_PI / 180);
        cairo_stroke(cr);
      }
      break;
    }
    case ArtStyle::Level: {
      const double u = spec.scale, segment = 3 * u, gap = u;
      const Rgb amber = {0.95, 0.72, 0.2};
      // Walks up from the bottom as Meter does, but over the whole frame and without its column
      // settings. A single frame has t 0 and shows the segments dark.
      for (double y = h; y > 0; y -= segment) {
        const double level = 1.0 - (y - segment / 2) / h;
        const Rgb zone = level >= 5.0 / 6 ? c2 : level >= 2.0 / 3 ? amber : c1;
        SetRgb(cr, level <= t ? zone : Darker(zone, 0.78));
        cairo_rectangle(cr, u, std::fmax(0.0, y - segment + gap), w - 2 * u, segment - gap);
        cairo_fill(cr);
      }
      break;
    }
    case ArtStyle::Bar: {
      const double u = spec.scale, segment = 3 * u, gap = u;
      // A square frame counts as lying, so it fills from left to right.
      const bool upright = h > w;
      const double length = upright ? h : w;
      for (double p = 0; p + segment <= length + 0.5; p += segment) {
        const bool lit = p + segment / 2 <= t * length && t > 0;
        SetRgb(cr, lit ? c2 : c1);
        if (upright)
          cairo_rectangle(cr, 2 * u, h - p - segment + gap / 2, w - 4 * u, segment - gap);
        else
          cairo_rectangle(cr, p + gap / 2, 2 * u, segment - gap, h - 4 * u);
        cairo_fill(cr);
      }
      break;
    }
    case ArtStyle::Compose:
      cairo_rectangle(cr, 0, 0, w, h);
      FillVertical(cr, 0, h, c1, c2);
      // FillVertical kept the frame's rectangle as the path; left there, it would be filled again
      // with the first element.
      cairo_new_path(cr);
      break;
    case ArtStyle::Mark: {
      if (t <= 0) break;
      const double u = spec.scale, segment = 3 * u;
      const double left = spec.columnWidth > 0 ? spec.columnX * u : u;
      const double across = spec.columnWidth > 0 ? spec.columnWidth * u : w - 2 * u;
      const double top = spec.columnHeight > 0 ? spec.columnY * u : 0;
      const double tall = spec.columnHeight > 0 ? spec.columnHeight * u : h;
      // Centres the segment on the level and then holds it inside the column: with u 1 and a
      // height of 90 from 0, t 0.5 puts its top at 43.5, while t 1 would give -1.5 and is held at
      // 0.
      const double y = std::fmin(top + tall - segment, std::fmax(top, top + tall - t * tall - segment / 2));
      // The edge is a larger rectangle reaching half a u beyond the inner one on all four sides;
      // the second colour is filled over it.
      cairo_rectangle(cr, left - 0.5 * u, y - 0.5 * u, across + u, segment);
      SetRgb(cr, c1);
      cairo_fill(cr);
      cairo_rectangle(cr, left, y, across, segment - u);
      SetRgb(cr, c2);
      cairo_fill(cr);
      break;
    }
    // A new ARGB surface starts transparent, so drawing nothing leaves the elements on a clear
    // ground.
    case ArtStyle::Clear: break;
    case ArtStyle::Caption: PaintLabel(cr, spec.Label(frame), 0, 0, w, h, h * 0.62, c1, 'c'); break;
    case ArtStyle::GlowLamp: {
      // The lens a disc of most of the frame, lit from its upper left; the halo around it.
      const double cx = w / 2, cy = h / 2, lens = std::fmin(w, h) * 0.3, halo = std::fmin(w, h) / 2;
      const Rgb lit = Mix(c1, c2, t);
      // The halo starts at 0.8 of the lens radius, beneath the lens drawn after it, so no gap
      // shows between them. Its opacity follows t, from none to 0.6, and fades to nothing at the
      // frame's nearest edge.
      cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, lens * 0.8, cx, cy, halo);
      cairo_pattern_add_color_stop_rgba(glow, 0, c2.r, c2.g, c2.b, 0.6 * t);
      cairo_pattern_add_color_stop_rgba(glow, 1, c2.r, c2.g, c2.b, 0);
      cairo_set_source(cr, glow);
      cairo_paint(cr);
      cairo_pattern_destroy(glow);
      // The inner circle is shifted up and left of the lens centre, which moves the highlight
      // there.
      cairo_pattern_t* shade = cairo_pattern_create_radial(cx - lens * 0.35, cy - lens * 0.35, lens * 0.1, cx, cy, lens);
      const Rgb highlight = Lighter(lit, 0.25 + 0.45 * t), edge = Darker(lit, 0.35);
      cairo_pattern_add_color_stop_rgb(shade, 0, highlight.r, highlight.g, highlight.b);
      cairo_pattern_add_color_stop_rgb(shade, 1, edge.r, edge.g, edge.b);
      cairo_arc(cr, cx, cy, lens, 0, 2 * M_PI);
      cairo_set_source(cr, shade);
      cairo_fill(cr);
      cairo_pattern_destroy(shade);
      break;
    }
    case ArtStyle::Needle: {
      // The pivot lies below the frame, and the clip set in PaintArtImage cuts off what falls
      // outside. Straight up, the tip ends at 1.25 h - 1.05 h, a fifth of the height below the top
      // edge.
      const double u = spec.scale, px = w / 2, py = h * 1.25, length = h * 1.05;
      const double angle = (-45.0 + 90.0 * t) * M_PI / 180.0;
      const double dx = std::sin(angle), dy = -std::cos(angle);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      // A faint shadow to the lower right, then the needle, thinning towards its tip.
      SetRgb(cr, Darker(c1, 0.75));
      cairo_set_line_width(cr, 1.2 * u);
      cairo_move_to(cr, px + 1.5 * u, py + 1.5 * u);
      cairo_line_to(cr, px + dx * length + 1.5 * u, py + dy * length + 1.5 * u);
      cairo_stroke(cr);
      SetRgb(cr, c1);
      cairo_set_line_width(cr, 1.6 * u);
      cairo_move_to(cr, px, py);
      cairo_line_to(cr, px + dx * length * 0.7, py + dy * length * 0.7);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 1.0 * u);
      cairo_move_to(cr, px + dx * length * 0.7, py + dy * length * 0.7);
      cairo_line_to(cr, px + dx * length, py + dy * length);
      cairo_stroke(cr);
      break;
    }
    case ArtStyle::Slider: {
      // The padding is half the thumb plus u, so the thumb stays inside the frame at both ends:
      // with h 20 and u 1 the thumb is 8 wide, the padding 5, and at t 0 it starts at 1.
      const double u = spec.scale, thumb = std::fmax(4 * u, std::round(h * 0.42)), pad = thumb / 2 + u;
      const double track = std::fmax(3 * u, std::round(h * 0.24)), ty = (h - track) / 2;
      const double x = pad + t * (w - 2 * pad);
      RoundedRect(cr, pad - track / 2, ty, w - 2 * pad + track, track, track / 2);
      SetRgb(cr, Darker(c1, 0.55));
      cairo_fill_preserve(cr);
      SetRgb(cr, Darker(c1, 0.8));
      cairo_set_line_width(cr, u);
      cairo_stroke(cr);
      // Near the left end the lit part would be too short to show, so it is left out below half a
      // pixel.
      if (x - pad > 0.5) {
        RoundedRect(cr, pad - track / 2 + u, ty + u, x - pad + track / 2 - u, track - 2 * u, track / 2 - u);
        FillVertical(cr, ty, ty + track, Lighter(c2, 0.2), Darker(c2, 0.2));
        cairo_new_path(cr);
      }
      RoundedRect(cr, x - thumb / 2, 2 * u, thumb, h - 4 * u, std::fmin(3 * u, thumb / 3));
      FillVertical(cr, 0, h, Lighter(c1, 0.35), Darker(c1, 0.1));
      SetRgb(cr, Darker(c1, 0.7));
      cairo_set_line_width(cr, u);
      cairo_stroke(cr);
      // The mark on a pixel column of its own, sharp at any place.
      SetRgb(cr, c2);
      cairo_move_to(cr, std::floor(x) + 0.5, 5 * u);
      cairo_line_to(cr, std::floor(x) + 0.5, h - 5 * u);
      cairo_stroke(cr);
      break;
    }
    case ArtStyle::Balance: {
      // The padding of 2 u leaves room for the marker, which reaches u to either side of x, at
      // both ends of the travel.
      const double u = spec.scale, pad = 2 * u, mid = w / 2, x = pad + t * (w - 2 * pad);
      // In the middle there is no bar to draw, but the marker below is still drawn, in the second
      // colour's tint because x is not less than mid.
      if (std::fabs(x - mid) >= 0.5) {
        cairo_rectangle(cr, std::fmin(mid, x), 3 * u, std::fabs(x - mid), h - 6 * u);
        FillVertical(cr, 3 * u, h - 3 * u, Lighter(x < mid ? c1 : c2, 0.15), Darker(x < mid ? c1 : c2, 0.2));
        cairo_new_path(cr);
      }
      SetRgb(cr, Lighter(x < mid ? c1 : c2, 0.6));
      cairo_rectangle(cr, x - u, u, 2 * u, h - 2 * u);
      cairo_fill(cr);
      break;
    }
    case ArtStyle::PanDial: {
      // cy also comes from the width, so the dial fills the top square and a taller frame has the
      // space below it free.
      const double u = spec.scale, cx = w / 2, cy = w / 2, radius = w / 2 - 2 * u;
      const double up = -M_PI / 2, at = up + (-144.0 + 288.0 * t) * M_PI / 180.0;
      const double ringRadius = radius * 0.8, ring = radius * 0.07, cap = radius * 0.62;
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(cr, ring);
      SetRgb(cr, Darker(c1, 0.55));
      cairo_arc(cr, cx, cy, ringRadius, up - 144.0 * M_PI / 180.0, up + 144.0 * M_PI / 180.0);
      cairo_stroke(cr);
      SetRgb(cr, c2);
      // cairo_arc runs clockwise only and would add a full turn to reach an end before its start,
      // lighting the long way round. Left of the top the arc is therefore drawn the other way with
      // cairo_arc_negative.
      if (at >= up)
        cairo_arc(cr, cx, cy, ringRadius, up, std::fmax(at, up + 0.001));
      else
        cairo_arc_negative(cr, cx, cy, ringRadius, up, at);
      cairo_stroke(cr);
      cairo_arc(cr, cx, cy, cap, 0, 2 * M_PI);
      FillVertical(cr, cy - cap, cy + cap, Lighter(c1, 0.22), Darker(c1, 0.35));
      SetRgb(cr, Darker(c1, 0.75));
      cairo_set_line_width(cr, u);
      cairo_stroke(cr);
      cairo_arc(cr, cx, cy, cap * 0.78, 0, 2 * M_PI);
      // The gradient runs from dark to light, the reverse of the cap around it, so the inner disc
      // looks sunken.
      FillVertical(cr, cy - cap, cy + cap, Darker(c1, 0.2), Lighter(c1, 0.08));
      cairo_new_path(cr);
      SetRgb(cr, Lighter(c2, 0.1));
      cairo_set_line_width(cr, 3 * u);
      cairo_move_to(cr, cx + std::cos(at) * cap * 0.35, cy + std::sin(at) * cap * 0.35);
      cairo_line_to(cr, cx + std::cos(at) * cap * 0.9, cy + std::sin(at) * cap * 0.9);
      cairo_stroke(cr);
      break;
    }
    // Backdrop, Wordmark, Led and the icons come here. So does a new style without a case above,
    // and PaintMeterArt draws nothing for a style it does not handle.
    default: PaintMeterArt(cr, spec, t); break;
  }
  // Comes after the style for each kind of image, so elements lie over the style's own drawing.
  PaintElements(cr, spec, frame);
}

// Writes the surface as an 8-bit RGBA PNG. Unfiltered rows: skins are mostly flat colour and
// clear pixels, which deflate finds as they are; the adaptive filters cost twice the time for
// files about a sixth larger, and each product's file carries its images.
bool WritePng(cairo_surface_t* surface, const std::string& path) {
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  // cairo gives no pixel data for a surface in an error state; the file is then not created.
  FILE* file = pixels ? std::fopen(path.c_str(), "wb") : nullptr;
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Made before setjmp, so an error jump does not skip its construction and the row is freed on a
  // normal return.
  std::vector<unsigned char> row(size_t(width) * 4);
  bool written = false;
  // With no error handler given, libpng reports a failure by jumping back here with a non-zero
  // value. The block is then skipped, `written` stays false and the clean-up below still runs.
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      // Cairo's premultiplied native-endian ARGB words to straight RGBA bytes.
      const auto* in = reinterpret_cast<const uint32_t*>(pixels + size_t(y) * stride);
      for (int x = 0; x < width; ++x) {
        const uint32_t p = in[x], a = p >> 24;
        unsigned char* out = &row[size_t(x) * 4];
        // Undoes the premultiplying, rounding to the nearest: with a 128 and c 64 the result is
        // (16320 + 64) / 128 = 128. A clear pixel has no colour to recover and becomes 0, which
        // also avoids dividing by zero.
        const auto straight = [a](uint32_t c) { return static_cast<unsigned char>(a ? (c * 255 + a / 2) / a : 0); };
        out[0] = straight((p >> 16) & 0xff);
        out[1] = straight((p >> 8) & 0xff);
        out[2] = straight(p & 0xff);
        out[3] = static_cast<unsigned char>(a);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, info);
    written = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // fclose stands first so that the file is closed after a failure too. Its result counts because
  // buffered data may only reach the disk, and fail, at this point.
  return std::fclose(file) == 0 && written;
}

}  // namespace

bool PaintArtImage(const ArtImageSpec& spec, const std::string& path, std::string* error) {
  // A failed creation returns a surface in an error state, and drawing on it does nothing. cairo
  // keeps the first error in the context, so the single status check after drawing covers all the
  // calls before it.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
  cairo_t* cr = cairo_create(surface);
  if (spec.style == ArtStyle::Gradient) {
    // One gradient across the whole image, frames or not.
    ArtImageSpec whole = spec;
    // With one frame FrameHeight is the full height. Elements are drawn once, in coordinates of
    // the whole image, and those set for a frame after the first do not appear.
    whole.frames = 1;
    whole.horizontal = false;
    PaintFrame(cr, whole, 0, 0.0);
  } else {
    for (int frame = 0; frame < spec.frames; ++frame) {
      cairo_save(cr);
      const double x = spec.horizontal ? frame * spec.FrameWidth() : 0;
      const double y = spec.horizontal ? 0 : frame * spec.FrameHeight();
      cairo_translate(cr, x, y);
      cairo_rectangle(cr, 0, 0, spec.FrameWidth(), spec.FrameHeight());
      // Keeps strokes and halos from spilling into the neighbouring frame. Clipping uses up the
      // rectangle, so PaintFrame starts with an empty path.
      cairo_clip(cr);
      // Three frames get t 0, 0.5 and 1. A single frame gets 0, which avoids dividing by zero.
      PaintFrame(cr, spec, frame, spec.frames > 1 ? frame / double(spec.frames - 1) : 0.0);
      // Undoes the move, the clip and the line settings, but cairo does not save the path. Shapes
      // left in it would be added to the next frame's clip, one more reason for the drawing code
      // to clear what it keeps.
      cairo_restore(cr);
    }
  }
  // cairo requires a flush before the pixels are read directly, as drawing may still be pending.
  cairo_surface_flush(surface);
  const cairo_status_t status = cairo_status(cr);
  // The file is opened only after drawing succeeded, so a cairo error does not replace an existing
  // image.
  const bool written = status == CAIRO_STATUS_SUCCESS && WritePng(surface, path);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  if (!written) {
    *error = path + ": " + (status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status) : "cannot write the PNG file");
    return false;
  }
  return true;
}

}  // namespace art
