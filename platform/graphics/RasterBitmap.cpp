#include "platform/graphics/RasterBitmap.h"

#include <cairo.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace platform {
namespace {

// A host may load and unload a plug-in file again and again. The drawing libraries (cairo and
// what it brings: pixman, fontconfig, FreeType, libpng, the X libraries) make process-wide tables
// when they load or first draw and never free them; unloaded with the file, they would lose them
// once a cycle. Once loaded they stay for the life of the process, as in a host that links them
// itself, so their tables are made once.
[[maybe_unused]] const bool kDrawingLibrariesResident =
    dlopen("libcairo.so.2", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;

}  // namespace

void RasterBitmap::FreePixels::operator()(unsigned char* pixels) const noexcept { std::free(pixels); }

RasterBitmap::~RasterBitmap() {
  if (mOpaque) cairo_surface_destroy(mOpaque);
  if (mSurface) cairo_surface_destroy(mSurface);
}

bool RasterBitmap::SetSize(int width, int height, int rowAlignment) noexcept {
  if (width < 0 || height < 0 || width > RasterMemBitmap::kMaxSide || height > RasterMemBitmap::kMaxSide) return false;
  mWidth = width;
  mHeight = height;
  if (IsEmpty()) return true;
  // cairo needs rows on 4-byte boundaries; a wider alignment is honoured as asked.
  const int align = rowAlignment > 4 ? rowAlignment : 4;
  mStride = (width * 4 + align - 1) / align * align;
  return true;
}

bool RasterBitmap::AllocatePixels() noexcept {
  // calloc: large bitmaps come as zero pages from the system, with no pass that clears them
  // (a skin decoded at every instance's start pays for it only where the decoder writes).
  mPixels.reset(static_cast<unsigned char*>(std::calloc(size_t(mStride) * size_t(mHeight), 1)));
  if (!mPixels) return false;
  mData = mPixels.get();
  return MakeSurfaces();
}

bool RasterBitmap::Allocate(int width, int height, int rowAlignment) noexcept {
  return SetSize(width, height, rowAlignment) && (IsEmpty() || AllocatePixels());
}

bool RasterBitmap::Defer(int width, int height, int rowAlignment) noexcept {
  if (!SetSize(width, height, rowAlignment)) return false;
  if (!IsEmpty()) mDeferred.store(true, std::memory_order_release);
  return true;
}

void RasterBitmap::RealizeDeferred() const noexcept {
  // Editors of several instances may draw one shared skin image first at the same time.
  std::call_once(mRealized, [this] {
    auto* self = const_cast<RasterBitmap*>(this);
    if (self->AllocatePixels())
      self->MakePixels();
    else {
      // Out of memory: an empty bitmap, on which every drawing call does nothing.
      self->mPixels.reset();
      self->mData = nullptr;
      self->mWidth = self->mHeight = self->mStride = 0;
    }
    mDeferred.store(false, std::memory_order_release);
  });
}

bool RasterBitmap::Adopt(unsigned char* pixels, int width, int height, int stride) noexcept {
  if (!pixels || width <= 0 || height <= 0 || width > RasterMemBitmap::kMaxSide || height > RasterMemBitmap::kMaxSide ||
      stride < width * 4 || stride % 4 != 0)
    return false;
  mWidth = width;
  mHeight = height;
  mStride = stride;
  mData = pixels;
  return MakeSurfaces();
}

bool RasterBitmap::MakeSurfaces() noexcept {
  mSurface = cairo_image_surface_create_for_data(mData, CAIRO_FORMAT_ARGB32, mWidth, mHeight, mStride);
  mOpaque = cairo_image_surface_create_for_data(mData, CAIRO_FORMAT_RGB24, mWidth, mHeight, mStride);
  return cairo_surface_status(mSurface) == CAIRO_STATUS_SUCCESS && cairo_surface_status(mOpaque) == CAIRO_STATUS_SUCCESS;
}

uint32_t* RasterBitmap::Row(int y) noexcept {
  Realize();
  if (mSurface) cairo_surface_flush(mSurface);
  return reinterpret_cast<uint32_t*>(mData + size_t(y) * size_t(mStride));
}

const uint32_t* RasterBitmap::Row(int y) const noexcept {
  Realize();
  if (mSurface) cairo_surface_flush(mSurface);
  return reinterpret_cast<const uint32_t*>(mData + size_t(y) * size_t(mStride));
}

uint32_t RasterBitmap::Pixel(int x, int y) const noexcept {
  Realize();
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
  return Row(y)[x];
}

cairo_t* RasterBitmap::NewContext() const noexcept {
  Realize();
  if (!mSurface) return nullptr;
  cairo_t* cr = cairo_create(mSurface);
  if (mClipped) {
    cairo_rectangle(cr, mClip.left, mClip.top, std::max(0, mClip.Width()), std::max(0, mClip.Height()));
    cairo_clip(cr);
  }
  return cr;
}

void RasterBitmap::MarkDirty() noexcept {
  Realize();
  if (mSurface) cairo_surface_mark_dirty(mSurface);
  if (mOpaque) cairo_surface_mark_dirty(mOpaque);
}

void RasterBitmap::Clear(uint32_t premultipliedArgb) noexcept {
  Realize();
  for (int y = 0; y < mHeight; ++y) {
    uint32_t* row = Row(y);
    for (int x = 0; x < mWidth; ++x) row[x] = premultipliedArgb;
  }
  MarkDirty();
}

std::unique_ptr<RasterMemBitmap> RasterMemBitmap::Create(int width, int height, int rowAlignment) noexcept {
  std::unique_ptr<RasterMemBitmap> bitmap(new (std::nothrow) RasterMemBitmap);
  if (!bitmap || !bitmap->Allocate(width, height, rowAlignment)) return nullptr;
  return bitmap;
}

std::unique_ptr<RasterForeignBitmap> RasterForeignBitmap::Create(unsigned char* pixels, int width, int height,
                                                                 int stride) noexcept {
  std::unique_ptr<RasterForeignBitmap> bitmap(new (std::nothrow) RasterForeignBitmap);
  if (!bitmap || !bitmap->Adopt(pixels, width, height, stride)) return nullptr;
  return bitmap;
}

std::unique_ptr<RasterSysBitmap> RasterSysBitmap::Create(int width, int height) noexcept {
  std::unique_ptr<RasterSysBitmap> bitmap(new (std::nothrow) RasterSysBitmap);
  if (!bitmap || !bitmap->Allocate(width, height, 4)) return nullptr;
  return bitmap;
}

uint32_t Premultiply(uint32_t argb) noexcept {
  const uint32_t a = argb >> 24;
  auto channel = [a](uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | channel((argb >> 16) & 255) << 16 | channel((argb >> 8) & 255) << 8 | channel(argb & 255);
}

uint32_t Unpremultiply(uint32_t premultipliedArgb) noexcept {
  const uint32_t a = premultipliedArgb >> 24;
  if (a == 0) return 0;
  auto channel = [a](uint32_t c) { const uint32_t v = (c * 255 + a / 2) / a; return v > 255 ? 255u : v; };
  return a << 24 | channel((premultipliedArgb >> 16) & 255) << 16 | channel((premultipliedArgb >> 8) & 255) << 8 |
         channel(premultipliedArgb & 255);
}

}  // namespace platform
