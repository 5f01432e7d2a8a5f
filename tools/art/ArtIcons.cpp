/*
 * Paints the pictures of a plug-in editor with cairo, one frame per call. PaintMeterArt chooses a
 * painter by the style in the spec; the painters take their size and most of their colours from
 * that spec, and t selects or blends the look of the LED and the icons. Icons pass through
 * PaintIcon, which scales the context so that Face and Glyph can draw in a unit square. Nothing is
 * kept between calls, but the LED, wordmark and backdrop painters leave their source and line or
 * font settings on the caller's context.
 */
#include "tools/art/ArtIcons.h"

#include <cmath>

namespace art {

namespace {

// Channels run from 0 to 1, as cairo takes them.
struct Rgb {
  double r, g, b;
};

// Reads red, green and blue from the low 24 bits and ignores the top byte: 0xFF8000 gives 1,
// 0.502, 0.
Rgb ToRgb(uint32_t c) { return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0}; }
// Blends linearly from a at t = 0 to b at t = 1. t is not clamped, so callers keep it in that
// range.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
void Set(cairo_t* cr, const Rgb& c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kDimGlyph{126 / 255.0, 129 / 255.0, 132 / 255.0};

// Adds a closed outline to the path and leaves filling or stroking to the caller. Cairo joins each
// arc to the last point with a line, which draws the straight sides; the new sub-path stops such a
// line from an earlier shape. With y pointing down, -90 to 0 degrees is the top right corner. r
// must not exceed half the shorter side.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// The icon's face in the unit square: dark, a shade lighter when lit, with a thin rim and a
// soft highlight at the top.
void Face(cairo_t* cr, const Rgb& base, double t) {
  const Rgb fill = Mix(base, kWhite, 0.10 * t);
  RoundedRect(cr, 0.05, 0.05, 0.90, 0.90, 0.16);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0.05, 0, 0.95);
  const Rgb top = Mix(fill, kWhite, 0.08), bottom = Mix(fill, kBlack, 0.25);
  cairo_pattern_add_color_stop_rgb(shade, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, shade);
  // The path is preserved because the rim below strokes the same outline.
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so ours can be released at once.
  cairo_pattern_destroy(shade);
  Set(cr, Mix(base, kWhite, 0.22));
  // Measured in the unit square: the rim reaches 0.0175 to either side of the outline at 0.05, so
  // it starts at 0.0325 and is not clipped by the frame.
  cairo_set_line_width(cr, 0.035);
  cairo_stroke(cr);
}

// Draws a sheet with a folded corner and strokes it, which also empties the path for the caller's
// rows. The line width is the caller's, so it has to be set before the call.
void Document(cairo_t* cr) {
  cairo_move_to(cr, 0.30, 0.20);
  cairo_line_to(cr, 0.58, 0.20);
  cairo_line_to(cr, 0.72, 0.34);
  cairo_line_to(cr, 0.72, 0.80);
  cairo_line_to(cr, 0.30, 0.80);
  cairo_close_path(cr);
  cairo_move_to(cr, 0.58, 0.20);
  cairo_line_to(cr, 0.58, 0.34);
  cairo_line_to(cr, 0.72, 0.34);
  cairo_stroke(cr);
}

// Draws in the source colour already set by PaintIcon. Only the view, layout and scroll icons look
// at t, and they switch shape at 0.5.
void Glyph(cairo_t* cr, ArtStyle style, double t) {
  cairo_set_line_width(cr, 0.075);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  switch (style) {
    case ArtStyle::IconPlay:
      cairo_move_to(cr, 0.38, 0.28);
      cairo_line_to(cr, 0.72, 0.50);
      cairo_line_to(cr, 0.38, 0.72);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case ArtStyle::IconReset: {
      // From -54 to 225 degrees the arc covers 279 and leaves a gap of 81 near the top, where the
      // arrowhead goes.
      const double a0 = -0.30 * M_PI, a1 = 1.25 * M_PI;
      cairo_arc(cr, 0.5, 0.52, 0.22, a0, a1);
      cairo_stroke(cr);
      // The arc's starting point, about (0.63, 0.34); the arrowhead is placed relative to it.
      const double ex = 0.5 + 0.22 * std::cos(a0), ey = 0.52 + 0.22 * std::sin(a0);
      cairo_move_to(cr, ex + 0.10, ey - 0.02);
      cairo_line_to(cr, ex - 0.01, ey - 0.12);
      cairo_line_to(cr, ex - 0.04, ey + 0.06);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    }
    case ArtStyle::IconSync:
      // Two linked rings: the meter joined to the host's transport.
      for (int i = 0; i < 2; ++i) {
        // The path survives the restore, so the ring is placed by the rotated axes and stroked
        // after they are gone. The ring axes lie 0.22 × sin 45°, about 0.156, apart, less than the
        // 0.18 width, so the outlines cross.
        cairo_save(cr);
        cairo_translate(cr, 0.39 + 0.22 * i, 0.5);
        cairo_rotate(cr, -M_PI / 4);
        RoundedRect(cr, -0.17, -0.09, 0.34, 0.18, 0.09);
        cairo_restore(cr);
        cairo_stroke(cr);
      }
      break;
    case ArtStyle::IconWrite: {
      const double pts[4][2] = {{0.22, 0.68}, {0.40, 0.40}, {0.58, 0.58}, {0.78, 0.30}};
      cairo_move_to(cr, pts[0][0], pts[0][1]);
      for (int i = 1; i < 4; ++i) cairo_line_to(cr, pts[i][0], pts[i][1]);
      cairo_stroke(cr);
      for (const auto& p : pts) {
        cairo_arc(cr, p[0], p[1], 0.055, 0, 2 * M_PI);
        cairo_fill(cr);
      }
      cairo_set_line_width(cr, 0.04);
      cairo_move_to(cr, 0.20, 0.80);
      cairo_line_to(cr, 0.80, 0.80);
      cairo_stroke(cr);
      break;
    }
    case ArtStyle::IconView:
      if (t < 0.5) {
        const double heights[3] = {0.30, 0.50, 0.40};
        for (int i = 0; i < 3; ++i) {
          // y grows downwards, so subtracting the height stands every bar on 0.76; the 0.50 bar
          // starts at 0.26.
          cairo_rectangle(cr, 0.26 + 0.17 * i, 0.76 - heights[i], 0.12, heights[i]);
          cairo_fill(cr);
        }
      } else {
        cairo_set_line_width(cr, 0.05);
        cairo_move_to(cr, 0.22, 0.24);
        cairo_line_to(cr, 0.22, 0.78);
        cairo_line_to(cr, 0.80, 0.78);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.07);
        cairo_move_to(cr, 0.28, 0.62);
        cairo_curve_to(cr, 0.40, 0.30, 0.50, 0.70, 0.60, 0.46);
        cairo_curve_to(cr, 0.66, 0.32, 0.72, 0.40, 0.78, 0.34);
        cairo_stroke(cr);
      }
      break;
    case ArtStyle::IconSetup: {
      const int teeth = 8;
      cairo_new_path(cr);
      // Sixteen arcs of 22.5 degrees alternate between the radii 0.30 and 0.22. The line cairo
      // adds between one arc and the next forms the side of a tooth.
      for (int i = 0; i < 2 * teeth; ++i) {
        const double a0 = i * M_PI / teeth, a1 = (i + 1) * M_PI / teeth;
        const double r = i % 2 == 0 ? 0.30 : 0.22;
        cairo_arc(cr, 0.5, 0.5, r, a0, a1);
      }
      cairo_close_path(cr);
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, 0.5, 0.5, 0.10, 2 * M_PI, 0);
      // Even-odd filling leaves the inner circle open as the hub. The rule stays set until
      // PaintIcon restores the context.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill(cr);
      break;
    }
    case ArtStyle::IconTable:
      cairo_set_line_width(cr, 0.05);
      Document(cr);
      for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 0.36, 0.46 + 0.10 * i);
        cairo_line_to(cr, 0.66, 0.46 + 0.10 * i);
      }
      cairo_move_to(cr, 0.46, 0.42);
      cairo_line_to(cr, 0.46, 0.72);
      cairo_move_to(cr, 0.56, 0.42);
      cairo_line_to(cr, 0.56, 0.72);
      cairo_stroke(cr);
      break;
    case ArtStyle::IconLog:
      cairo_set_line_width(cr, 0.05);
      Document(cr);
      for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 0.37, 0.42 + 0.09 * i);
        // The last line stops at 0.54, like the end of a paragraph.
        cairo_line_to(cr, i == 3 ? 0.54 : 0.65, 0.42 + 0.09 * i);
      }
      cairo_stroke(cr);
      break;
    case ArtStyle::IconLayout:
      cairo_set_line_width(cr, 0.05);
      RoundedRect(cr, 0.18, 0.28, 0.64, 0.44, 0.04);
      cairo_stroke(cr);
      cairo_rectangle(cr, 0.24, 0.34, 0.16, 0.32);
      cairo_fill(cr);
      if (t >= 0.5) {
        for (int i = 0; i < 3; ++i) {
          // Top and height change by the same 0.04, so all three bars end at 0.66, level with the
          // panel on the left.
          cairo_rectangle(cr, 0.46 + 0.11 * i, 0.46 - 0.04 * i, 0.07, 0.20 + 0.04 * i);
          cairo_fill(cr);
        }
      }
      break;
    case ArtStyle::IconScroll:
      if (t < 0.5) {
        cairo_rectangle(cr, 0.36, 0.30, 0.10, 0.40);
        cairo_rectangle(cr, 0.54, 0.30, 0.10, 0.40);
        cairo_fill(cr);
      } else {
        for (int i = 0; i < 2; ++i) {
          cairo_move_to(cr, 0.30 + 0.20 * i, 0.30);
          cairo_line_to(cr, 0.50 + 0.20 * i, 0.50);
          cairo_line_to(cr, 0.30 + 0.20 * i, 0.70);
          cairo_close_path(cr);
        }
        cairo_fill(cr);
      }
      break;
    default: break;
  }
}

void PaintIcon(cairo_t* cr, const ArtImageSpec& spec, double t) {
  const double w = spec.FrameWidth(), h = spec.FrameHeight();
  const double side = std::fmin(w, h);
  cairo_save(cr);
  // A wide icon keeps a face of the full frame and a square glyph in its middle.
  cairo_scale(cr, w, h);
  Face(cr, ToRgb(spec.colour1), t);
  cairo_restore(cr);
  cairo_save(cr);
  // Centres the square: a 60 by 20 frame has a side of 20 and moves the glyph 20 to the right.
  cairo_translate(cr, (w - side) / 2, (h - side) / 2);
  cairo_scale(cr, side, side);
  // The view icon shows a choice between two shapes rather than on and off, so its glyph never
  // falls below 0.6 of the way to the lit colour.
  const double light = spec.style == ArtStyle::IconView ? 0.6 + 0.4 * t : t;
  Set(cr, Mix(kDimGlyph, ToRgb(spec.colour2), light));
  Glyph(cr, spec.style, t);
  cairo_restore(cr);
}

void PaintLed(cairo_t* cr, const ArtImageSpec& spec, double t) {
  const double w = spec.FrameWidth(), h = spec.FrameHeight();
  // Four states spread over t: 0, 1/3, 2/3 and 1 give 0 to 3. The lookup below clamps anything
  // outside.
  const int state = static_cast<int>(std::lround(t * 3));
  static const Rgb kStates[4] = {{0.17, 0.18, 0.19}, {1.0, 0.16, 0.12}, {0.18, 0.75, 0.29}, {1.0, 0.69, 0.12}};
  const Rgb c = kStates[state < 0 ? 0 : state > 3 ? 3 : state];
  const double cx = w / 2, cy = h / 2, r = std::fmin(w, h) / 2 - 1;
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
  // State 0 gets a weaker highlight than the others, so that it looks unlit.
  const Rgb hi = Mix(c, kWhite, state == 0 ? 0.15 : 0.45), lo = Mix(c, kBlack, 0.35);
  cairo_pattern_add_color_stop_rgb(glow, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(glow, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, glow);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(glow);
  Set(cr, kBlack, 0.6);
  cairo_set_line_width(cr, std::fmax(1.0, r / 6));
  cairo_stroke(cr);
}

void PaintWordmark(cairo_t* cr, const ArtImageSpec& spec) {
  const double w = spec.FrameWidth(), h = spec.FrameHeight();
  const Rgb text = ToRgb(spec.colour1), accent = ToRgb(spec.colour2);
  // Level bars along the bottom, rising and turning to the accent colour.
  const int bars = 14;
  const double barW = w * 0.80 / bars;
  for (int i = 0; i < bars; ++i) {
    const double f = (i + 1.0) / bars;
    // Heights grow from about 0.07 to 0.22 of the frame, so the tallest bar tops out at 0.70,
    // below the text's baseline at 0.56.
    const double bh = h * (0.06 + 0.16 * f);
    cairo_rectangle(cr, w * 0.10 + i * barW, h * 0.92 - bh, barW * 0.62, bh);
    Set(cr, Mix(Mix(text, kBlack, 0.35), accent, f));
    cairo_fill(cr);
  }
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  double size = h * 0.34;
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, spec.text.c_str(), &extents);
  // Shrinks text that is too wide in proportion: with w = 200 the limit is 168, and a width of 210
  // scales the size by 0.8. The extents are measured again because the centring needs the new
  // ones.
  if (extents.width > w * 0.84) {
    size *= w * 0.84 / extents.width;
    cairo_set_font_size(cr, size);
    cairo_text_extents(cr, spec.text.c_str(), &extents);
  }
  // Subtracting the bearing centres the visible ink rather than the text's origin.
  cairo_move_to(cr, (w - extents.width) / 2 - extents.x_bearing, h * 0.56);
  Set(cr, text);
  cairo_show_text(cr, spec.text.c_str());
}

void PaintBackdrop(cairo_t* cr, const ArtImageSpec& spec) {
  const double w = spec.FrameWidth(), h = spec.FrameHeight();
  const Rgb top = ToRgb(spec.colour1), bottom = ToRgb(spec.colour2);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(shade, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(shade, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, shade);
  cairo_paint(cr);
  cairo_pattern_destroy(shade);
  // The title bar: a ninth of the height, a shade lighter, closed by a hairline and its shadow.
  const double bar = h / 9.3;
  cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 0, bar);
  const Rgb b0 = Mix(top, kWhite, 0.07), b1 = Mix(top, kWhite, 0.02);
  cairo_pattern_add_color_stop_rgb(band, 0, b0.r, b0.g, b0.b);
  cairo_pattern_add_color_stop_rgb(band, 1, b1.r, b1.g, b1.b);
  cairo_rectangle(cr, 0, 0, w, bar);
  cairo_set_source(cr, band);
  cairo_fill(cr);
  cairo_pattern_destroy(band);
  // One pixel up to a height of 446, then growing with the frame: 892 gives 2.
  const double line = std::fmax(1.0, h / 446.0);
  cairo_rectangle(cr, 0, bar, w, line);
  Set(cr, kBlack, 0.7);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, bar + line, w, line);
  Set(cr, kWhite, 0.05);
  cairo_fill(cr);
  // A quiet rim around the whole editor.
  cairo_rectangle(cr, line / 2, line / 2, w - line, h - line);
  // The rectangle is inset by half this width, so the stroke fills exactly the outermost band of
  // the frame.
  cairo_set_line_width(cr, line);
  Set(cr, kBlack, 0.8);
  cairo_stroke(cr);
}

}  // namespace

// The backdrop and the wordmark ignore t, and a style not listed draws nothing. A new icon needs a
// case here and another in Glyph, or its face stays empty.
void PaintMeterArt(cairo_t* cr, const ArtImageSpec& spec, double t) {
  switch (spec.style) {
    case ArtStyle::Backdrop: PaintBackdrop(cr, spec); break;
    case ArtStyle::Wordmark: PaintWordmark(cr, spec); break;
    case ArtStyle::Led: PaintLed(cr, spec, t); break;
    case ArtStyle::IconPlay:
    case ArtStyle::IconReset:
    case ArtStyle::IconSync:
    case ArtStyle::IconWrite:
    case ArtStyle::IconView:
    case ArtStyle::IconSetup:
    case ArtStyle::IconTable:
    case ArtStyle::IconLog:
    case ArtStyle::IconLayout:
    case ArtStyle::IconScroll: PaintIcon(cr, spec, t); break;
    default: break;
  }
}

}  // namespace art
