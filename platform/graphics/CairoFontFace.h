#pragma once
// Faces for text that cairo draws as paths, resolved as the raster kit's fonts are
// (ResolveFontFamily: the face itself when installed, else a free stand-in for a few named
// faces, "Droid Sans" and "Repetition Scrolling", else DejaVu Sans).
#include <cstddef>
#include <string>

typedef struct _cairo_font_face cairo_font_face_t;

namespace platform {

enum class FontSlant { Upright, Italic, Oblique };

// The cairo face of the family the name resolves to (the empty name: the configuration's default
// family). Made once per name, weight and slant and kept for the module's life: the caller
// neither references nor destroys it. Null when none matches.
cairo_font_face_t* ResolvedCairoFace(const std::string& face, bool bold, FontSlant slant);

// Text as UTF-8: bytes that are no valid UTF-8 are taken as Latin-1, as names from older files
// may be.
std::string TextAsUtf8(const char* text, size_t length);

}  // namespace platform
