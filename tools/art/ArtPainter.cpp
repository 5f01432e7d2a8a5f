#include "tools/art/ArtPainter.h"

#include <cairo.h>

#include "tools/art/ArtIcons.h"

#include <cmath>

namespace art {

namespace {

struct Rgb {
  double r, g, b;
};

Rgb ToRgb(uint32_t c) { return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0}; }

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void SetRgb(cairo_t* cr, const Rgb& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// One frame, drawn in a frame-sized area at the origin; t runs from 0 (frame 1) to 1 (last).
void PaintFrame(cairo_t* cr, const ArtImageSpec& spec, double t) {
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
      cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
      cairo_pattern_add_color_stop_rgb(gradient, 0, c1.r, c1.g, c1.b);
      cairo_pattern_add_color_stop_rgb(gradient, 1, c2.r, c2.g, c2.b);
      cairo_set_source(cr, gradient);
      cairo_paint(cr);
      cairo_pattern_destroy(gradient);
      if (spec.style == ArtStyle::Panel) {
        SetRgb(cr, Mix(c1, {0, 0, 0}, 0.5));
        cairo_set_line_width(cr, 2.0);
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
      const double inset = std::fmin(2.0, std::fmin(w, h) / 4);
      RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, std::fmin(w, h) / 5);
      SetRgb(cr, Mix(c1, c2, t));
      cairo_fill_preserve(cr);
      SetRgb(cr, Mix(c1, {0, 0, 0}, 0.5));
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
      break;
    }
    default: PaintMeterArt(cr, spec, t); break;
  }
}

}  // namespace

bool PaintArtImage(const ArtImageSpec& spec, const std::string& path, std::string* error) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
  cairo_t* cr = cairo_create(surface);
  if (spec.style == ArtStyle::Gradient) {
    // One gradient across the whole image, frames or not.
    ArtImageSpec whole = spec;
    whole.frames = 1;
    whole.horizontal = false;
    PaintFrame(cr, whole, 0.0);
  } else {
    for (int frame = 0; frame < spec.frames; ++frame) {
      cairo_save(cr);
      const double x = spec.horizontal ? frame * spec.FrameWidth() : 0;
      const double y = spec.horizontal ? 0 : frame * spec.FrameHeight();
      cairo_translate(cr, x, y);
      cairo_rectangle(cr, 0, 0, spec.FrameWidth(), spec.FrameHeight());
      cairo_clip(cr);
      PaintFrame(cr, spec, spec.frames > 1 ? frame / double(spec.frames - 1) : 0.0);
      cairo_restore(cr);
    }
  }
  cairo_surface_flush(surface);
  const cairo_status_t status = cairo_status(cr) != CAIRO_STATUS_SUCCESS ? cairo_status(cr)
                                                                          : cairo_surface_write_to_png(surface, path.c_str());
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = path + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace art
