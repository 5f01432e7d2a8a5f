#pragma once
// Small helpers shared by the raster tests.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/graphics/RasterBitmap.h"
#include "platform/graphics/RasterDraw.h"

namespace rastertest {

// A bitmap filled with one straight ARGB colour.
inline std::unique_ptr<platform::RasterMemBitmap> Filled(int w, int h, uint32_t argb) {
  auto b = platform::RasterMemBitmap::Create(w, h);
  b->Clear(platform::Premultiply(argb));
  return b;
}

// Straight ARGB of a pixel.
inline uint32_t At(const platform::RasterBitmap& b, int x, int y) { return platform::Unpremultiply(b.Pixel(x, y)); }

inline bool Near(uint32_t a, uint32_t b, int tolerance = 1) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) return false;
  return true;
}

}  // namespace rastertest
