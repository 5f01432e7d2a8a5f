#include "platform/graphics/RasterPng.h"

#include <cairo.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/os/Resources.h"

namespace platform {

namespace {

// Reads the header; false (with nothing left to free) for bytes that are no PNG or an image
// larger than the kit takes.
bool BeginRead(png_image& image, const unsigned char* data, size_t size) noexcept {
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // The simplified reader traps every libpng error itself and bounds its reads by size.
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  if (image.width == 0 || image.height == 0 || image.width > size_t(RasterMemBitmap::kMaxSide) ||
      image.height > size_t(RasterMemBitmap::kMaxSide) || size_t(image.width) * image.height > kMaxPngPixels) {
    png_image_free(&image);
    return false;
  }
  return true;
}

// Ends a read begun by BeginRead into rows of the image's size, premultiplied.
bool FinishRead(png_image& image, uint32_t* pixels, int stride) noexcept {
  // Little-endian BGRA bytes are 0xAARRGGBB words.
  image.format = PNG_FORMAT_BGRA;
  if (!png_image_finish_read(&image, nullptr, pixels, stride, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // Skins are mostly opaque or clear: those pixels are what premultiplying would make of them.
  for (png_uint_32 y = 0; y < image.height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(pixels) + size_t(y) * size_t(stride));
    for (png_uint_32 x = 0; x < image.width; ++x) {
      const uint32_t alpha = row[x] >> 24;
      if (alpha == 0)
        row[x] = 0;
      else if (alpha != 255)
        row[x] = Premultiply(row[x]);
    }
  }
  return true;
}

// A PNG resource's bitmap, decoded at the first use of its pixels. The bytes are the module's
// own and outlive every bitmap made of them.
class RasterPngBitmap final : public RasterBitmap {
public:
  static std::unique_ptr<RasterBitmap> Make(const unsigned char* data, size_t size) noexcept {
    png_image image;
    if (!BeginRead(image, data, size)) return nullptr;
    const int width = int(image.width), height = int(image.height);
    png_image_free(&image);
    std::unique_ptr<RasterPngBitmap> bitmap(new (std::nothrow) RasterPngBitmap(data, size));
    if (!bitmap || !bitmap->Defer(width, height, 4)) return nullptr;
    return bitmap;
  }

private:
  RasterPngBitmap(const unsigned char* data, size_t size) noexcept : mData(data), mSize(size) {}

  bool MakePixels() noexcept override {
    png_image image;
    if (BeginRead(image, mData, mSize) && int(image.width) == Width() && int(image.height) == Height() &&
        FinishRead(image, RowToFill(0), Stride()))
      return true;
    // Bytes whose header read but whose image does not: the bitmap stays clear.
    for (int y = 0; y < Height(); ++y) std::memset(RowToFill(y), 0, size_t(Width()) * 4);
    return false;
  }

  const unsigned char* mData;
  size_t mSize;
};

}  // namespace

std::unique_ptr<RasterMemBitmap> RasterDecodePng(const unsigned char* data, size_t size) noexcept {
  png_image image;
  if (!BeginRead(image, data, size)) return nullptr;
  auto bitmap = RasterMemBitmap::Create(int(image.width), int(image.height));
  if (!bitmap) {
    png_image_free(&image);
    return nullptr;
  }
  if (!FinishRead(image, bitmap->Row(0), bitmap->Stride())) return nullptr;
  bitmap->MarkDirty();
  return bitmap;
}

std::unique_ptr<RasterBitmap> RasterLoadPng(ModuleHandle module, uint16_t id) noexcept {
  const ResourceBytes bytes = FindPngResource(module, id);
  return bytes ? RasterPngBitmap::Make(bytes.data, bytes.size) : nullptr;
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
