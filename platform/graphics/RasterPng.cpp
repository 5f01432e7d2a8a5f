#include "platform/graphics/RasterPng.h"

#include <cairo.h>
#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/os/Resources.h"

namespace platform {

std::unique_ptr<RasterMemBitmap> RasterDecodePng(const unsigned char* data, size_t size) noexcept {
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return nullptr;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // The simplified reader traps every libpng error itself and bounds its reads by size.
  if (!png_image_begin_read_from_memory(&image, data, size)) return nullptr;
  if (image.width == 0 || image.height == 0 || image.width > size_t(RasterMemBitmap::kMaxSide) ||
      image.height > size_t(RasterMemBitmap::kMaxSide) || size_t(image.width) * image.height > kMaxPngPixels) {
    png_image_free(&image);
    return nullptr;
  }
  // Little-endian BGRA bytes are 0xAARRGGBB words.
  image.format = PNG_FORMAT_BGRA;
  auto bitmap = RasterMemBitmap::Create(int(image.width), int(image.height));
  if (!bitmap) {
    png_image_free(&image);
    return nullptr;
  }
  if (!png_image_finish_read(&image, nullptr, bitmap->Row(0), bitmap->Stride(), nullptr)) {
    png_image_free(&image);
    return nullptr;
  }
  // Skins are mostly opaque or clear: those pixels are what premultiplying would make of them.
  for (int y = 0; y < bitmap->Height(); ++y) {
    uint32_t* row = bitmap->Row(y);
    for (int x = 0; x < bitmap->Width(); ++x) {
      const uint32_t alpha = row[x] >> 24;
      if (alpha == 0)
        row[x] = 0;
      else if (alpha != 255)
        row[x] = Premultiply(row[x]);
    }
  }
  bitmap->MarkDirty();
  return bitmap;
}

std::unique_ptr<RasterMemBitmap> RasterLoadPng(ModuleHandle module, uint16_t id) noexcept {
  const ResourceBytes bytes = FindPngResource(module, id);
  return bytes ? RasterDecodePng(bytes.data, bytes.size) : nullptr;
}

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<unsigned char>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::vector<unsigned char> RasterEncodePng(const RasterBitmap& bitmap) {
  std::vector<unsigned char> out;
  if (bitmap.IsEmpty()) return out;
  bitmap.Row(0);
  if (cairo_surface_write_to_png_stream(bitmap.Surface(), AppendBytes, &out) != CAIRO_STATUS_SUCCESS) out.clear();
  return out;
}

bool RasterSavePng(const RasterBitmap& bitmap, const std::string& path) {
  const std::vector<unsigned char> bytes = RasterEncodePng(bitmap);
  if (bytes.empty()) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace platform
