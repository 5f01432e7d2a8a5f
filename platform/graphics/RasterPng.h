#pragma once
// PNG images of the raster kit: decoded with libpng into premultiplied bitmaps, written with
// cairo (the window snapshots and the tests use that).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/RasterBitmap.h"
#include "platform/os/Module.h"

namespace platform {

// Images above this many pixels are refused rather than allocated.
inline constexpr size_t kMaxPngPixels = size_t(1) << 26;

// A new bitmap from PNG bytes; null when the bytes are missing, shorter than the signature,
// undecodable, truncated or too large. Never reads outside [data, data + size).
std::unique_ptr<RasterMemBitmap> RasterDecodePng(const unsigned char* data, size_t size) noexcept;

// The PNG resource of type "PNG" with that id in the module; null when the resource is missing,
// 7 bytes or shorter, or its header is undecodable or too large. Its pixels are decoded at their
// first use (RasterBitmap::Realize), so the bitmap must not outlive the module; an image that
// then fails to decode stays clear.
std::unique_ptr<RasterBitmap> RasterLoadPng(ModuleHandle module, uint16_t id) noexcept;

// The bitmap as PNG bytes (straight alpha); empty on failure or for an empty bitmap.
std::vector<unsigned char> RasterEncodePng(const RasterBitmap& bitmap);
bool RasterSavePng(const RasterBitmap& bitmap, const std::string& path);

}  // namespace platform
