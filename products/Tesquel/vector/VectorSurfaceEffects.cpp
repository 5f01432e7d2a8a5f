/*
 * Reworks the pixels of a cairo image surface in place. Each effect reaches them through Pixels,
 * returns at once when there are none, and marks the surface dirty after writing so that cairo
 * notices the change. The blur and the two neighbourhood effects go through a buffer, since a
 * pixel overwritten too early would feed its neighbours; premultiplying looks at one pixel at a
 * time and needs none. Emboss and edge differ only in the rule they hand to ApplyNeighbourhood.
 */
#include "products/Tesquel/vector/VectorSurfaceEffects.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tesquel {
namespace {

// The surface's pixels as 32-bit words, or none.
struct Pixels {
  unsigned char* data = nullptr;
  int width = 0, height = 0, stride = 0;

  // Leaves data null for whatever cannot be worked on, which the bool operator reports. This is a
  // view without a reference to the surface, so it must not outlive it.
  explicit Pixels(cairo_surface_t* surface) noexcept {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return;
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_A8) return;
    // Cairo requires a flush before its pixels are touched directly, so that pending drawing has
    // reached memory.
    cairo_surface_flush(surface);
    data = cairo_image_surface_get_data(surface);
    width = cairo_image_surface_get_width(surface);
    // Four A8 pixels share a word: a width of 10 gives 2 words and leaves the last 2 pixels alone,
    // and a width below 4 counts as no pixels.
    if (format == CAIRO_FORMAT_A8) width /= 4;
    height = cairo_image_surface_get_height(surface);
    stride = cairo_image_surface_get_stride(surface);
    if (!data || width <= 0 || height <= 0) data = nullptr;
  }
  explicit operator bool() const noexcept { return data != nullptr; }
  uint32_t* Row(int y) const noexcept { return reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride)); }
};

int Channel(uint32_t p, int shift) noexcept { return int(p >> shift & 255); }

// One pass of the blur along count pixels from first, step apart, into out.
void BlurLine(const uint32_t* first, std::ptrdiff_t step, int count, const std::vector<int>& kernel, int weightSum,
              int band, uint32_t* out, std::ptrdiff_t outStep) noexcept {
  const int half = int(kernel.size()) / 2;
  for (int i = 0; i < count; ++i) {
    // With count 20 and band 5, pixels 6 to 13 are copied unblurred; a line of up to 2 * band + 2
    // pixels is blurred whole.
    if (i > band && count - 1 - i > band) {
      out[i * outStep] = first[i * step];
      continue;
    }
    int sum[4] = {0, 0, 0, 0};
    for (int k = 0; k < int(kernel.size()); ++k) {
      const int j = i + k - half;
      // The skipped weights still count in weightSum, which is what makes the edges fade.
      if (j < 0 || j >= count) continue;
      const uint32_t p = first[j * step];
      for (int c = 0; c < 4; ++c) sum[c] += kernel[k] * Channel(p, 8 * c);
    }
    uint32_t v = 0;
    // Each sum is at most 255 * weightSum, so the quotient fits its byte without clamping.
    for (int c = 0; c < 4; ++c) v |= uint32_t(sum[c] / weightSum) << (8 * c);
    out[i * outStep] = v;
  }
}

// The plain mean of red, green and blue; alpha plays no part.
int Luminance(uint32_t p) noexcept { return (Channel(p, 16) + Channel(p, 8) + Channel(p, 0)) / 3; }

// Replaces every inner pixel's colour by itself plus the difference the rule makes of the 3 x 3
// luminances around it; the border is left transparent black.
template <class Rule>
void ApplyNeighbourhood(cairo_surface_t* surface, Rule rule) noexcept {
  const Pixels px(surface);
  if (!px) return;
  // The rule must see the original neighbours, so results gather here, and the initial zeros
  // provide the border.
  std::vector<uint32_t> out(size_t(px.width) * size_t(px.height), 0u);
  for (int y = 1; y + 1 < px.height; ++y) {
    for (int x = 1; x + 1 < px.width; ++x) {
      int l[3][3];
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) l[r][c] = Luminance(px.Row(y + r - 1)[x + c - 1]);
      const int d = rule(l);
      const uint32_t p = px.Row(y)[x];
      // Alpha is kept while the colour moves, so a colour may end up above its alpha and the pixel
      // is then no longer premultiplied.
      uint32_t v = p & 0xff000000u;
      for (int shift : {16, 8, 0}) v |= uint32_t(std::clamp(Channel(p, shift) + d, 0, 255)) << shift;
      out[size_t(y) * size_t(px.width) + size_t(x)] = v;
    }
  }
  // The buffer is packed by width while surface rows lie stride bytes apart, hence the copy row by
  // row.
  for (int y = 0; y < px.height; ++y)
    std::memcpy(px.Row(y), out.data() + size_t(y) * size_t(px.width), size_t(px.width) * sizeof(uint32_t));
  cairo_surface_mark_dirty(surface);
}

}  // namespace

void BlurSurface(cairo_surface_t* surface, int band, int radius) noexcept {
  const Pixels px(surface);
  if (!px) return;
  // Weights more than 11 from the centre truncate to 0: a longer kernel blurs alike, so it is
  // cut to 25 (every length from 24 on holds all the weights that count).
  const int n = std::clamp(radius, 3, 25);
  const int half = n / 2;
  std::vector<int> kernel(static_cast<size_t>(n));
  int weightSum = 0;
  for (int i = 0; i < n; ++i) {
    // A radius of 5 gives 70, 77, 80, 77, 70, with a sum of 374.
    kernel[size_t(i)] = int(80.0 * std::exp(double((i - half) * (i - half)) / -30.0));
    weightSum += kernel[size_t(i)];
  }
  std::vector<uint32_t> scratch(size_t(px.width) * size_t(px.height));
  for (int y = 0; y < px.height; ++y)
    BlurLine(px.Row(y), 1, px.width, kernel, weightSum, band, scratch.data() + size_t(y) * size_t(px.width), 1);
  // The column pass steps in 32-bit words, while cairo gives the stride in bytes.
  const std::ptrdiff_t rowStep = px.stride / std::ptrdiff_t(sizeof(uint32_t));
  for (int x = 0; x < px.width; ++x)
    BlurLine(scratch.data() + x, px.width, px.height, kernel, weightSum, band, px.Row(0) + x, rowStep);
  cairo_surface_mark_dirty(surface);
}

void EmbossSurface(cairo_surface_t* surface, double strength) noexcept {
  // The weights add up to 0, so an area of even luminance stays unchanged.
  static constexpr int kKernel[3][3] = {{-2, -1, 0}, {-1, 0, 1}, {0, 1, 2}};
  ApplyNeighbourhood(surface, [strength](const int (&l)[3][3]) {
    int sum = 0;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) sum += kKernel[r][c] * l[r][c];
    // A lone pixel of luminance 255 at the lower right gives 2 * 255 / 10 = 51 at strength 1.
    return int(strength / 10.0 * sum);
  });
}

void EnhanceEdges(cairo_surface_t* surface, double strength) noexcept {
  ApplyNeighbourhood(surface, [strength](const int (&l)[3][3]) {
    // gx is the right column minus the left and gy the lower row minus the upper, the middle
    // entries counting double.
    const int gx = -l[0][0] + l[0][2] - 2 * l[1][0] + 2 * l[1][2] - l[2][0] + l[2][2];
    const int gy = -l[0][0] - 2 * l[0][1] - l[0][2] + l[2][0] + 2 * l[2][1] + l[2][2];
    return int(std::sqrt(double(gx) * gx + double(gy) * gy) * strength / 10.0);
  });
}

void PremultiplySurface(cairo_surface_t* surface) noexcept {
  const Pixels px(surface);
  if (!px) return;
  for (int y = 0; y < px.height; ++y) {
    uint32_t* row = px.Row(y);
    for (int x = 0; x < px.width; ++x) {
      const uint32_t p = row[x];
      const int a = Channel(p, 24);
      uint32_t v = p & 0xff000000u;
      // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes 100. Alpha 255 leaves the
      // colour as it is and alpha 0 clears it.
      for (int shift : {16, 8, 0}) v |= uint32_t((Channel(p, shift) * a + 127) / 255) << shift;
      row[x] = v;
    }
  }
  cairo_surface_mark_dirty(surface);
}

}  // namespace tesquel
