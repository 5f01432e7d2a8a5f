#pragma once
// A skin image: its size in image pixels, the bitmap (owned by an image cache, never by the
// image), the frames it holds, stacked top to bottom unless horizontal, its resource id (-1 for
// a derived image) and its image pixels per editor unit.
#include <cstdint>

#include "platform/graphics/RasterBitmap.h"

struct ISkinImage {
  int32_t width = 0;
  int32_t height = 0;
  platform::RasterBitmap* bitmap = nullptr;
  int32_t frames = 1;
  uint8_t horizontal = 0;
  int32_t resourceId = -1;
  double scaleX = 1.0;
  double scaleY = 1.0;
};
