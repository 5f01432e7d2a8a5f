#pragma once
// The pixel effects of vector elements on cairo image surfaces (ARGB32 and RGB24; an A8
// surface counts as 32-bit pixels a quarter of its width). A surface in an error state or of
// another format is left as it is.
typedef struct _cairo_surface cairo_surface_t;

namespace tesquel {

// A Gaussian-like blur of integer weights, a horizontal pass and a vertical one; pixels more
// than band from both ends of their row (column) are kept. Pixels beyond the surface count as
// nothing, so edges fade.
void BlurSurface(cairo_surface_t* surface, int band, int radius) noexcept;
// Lights and darkens every inner pixel's colour by the luminance slope from its upper left to
// its lower right, times strength/10; the outermost rows and columns become transparent black.
void EmbossSurface(cairo_surface_t* surface, double strength) noexcept;
// Lights every inner pixel's colour by the luminance gradient's magnitude (Sobel), times
// strength/10; the outermost rows and columns become transparent black.
void EnhanceEdges(cairo_surface_t* surface, double strength) noexcept;
// Each pixel's colour times its alpha, for pixels whose colours stand unmultiplied.
void PremultiplySurface(cairo_surface_t* surface) noexcept;

}  // namespace tesquel
