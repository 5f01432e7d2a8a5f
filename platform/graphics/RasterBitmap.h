#pragma once
// Off-screen 32-bit bitmaps of the raster kit. Pixels are premultiplied ARGB in native byte
// order (0xAARRGGBB in a uint32_t), rows top to bottom, so cairo and pixman work on them
// directly. A bitmap of 0 x 0 is valid and empty: every drawing call on it does nothing.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/graphics/Rect.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace platform {

class RasterBitmap {
public:
  virtual ~RasterBitmap();
  RasterBitmap(const RasterBitmap&) = delete;
  RasterBitmap& operator=(const RasterBitmap&) = delete;

  int Width() const noexcept { return mWidth; }
  int Height() const noexcept { return mHeight; }
  bool IsEmpty() const noexcept { return mWidth == 0 || mHeight == 0; }
  Rect Bounds() const noexcept { return {0, 0, mWidth, mHeight}; }
  // Bytes from one row to the next; a multiple of the row alignment.
  int Stride() const noexcept { return mStride; }

  // Makes the pixels of a deferred bitmap (see Defer) now, on the caller's thread; every call
  // that reads or writes pixels does it first. Nothing for any other bitmap.
  void Realize() const noexcept {
    if (mDeferred.load(std::memory_order_acquire)) [[unlikely]]
      RealizeDeferred();
  }

  // Direct pixel access for tests and decoders; writes through Row must be followed by
  // MarkDirty before the kit draws with the bitmap again.
  uint32_t* Row(int y) noexcept;
  const uint32_t* Row(int y) const noexcept;
  uint32_t Pixel(int x, int y) const noexcept;  // premultiplied; 0 outside the bitmap
  void MarkDirty() noexcept;
  void Clear(uint32_t premultipliedArgb = 0) noexcept;

  // While a clip is set, what the kit draws on the bitmap stays inside it: a window repainting
  // part of itself changes nothing else. Writes through Row ignore it.
  void SetClip(const Rect& area) noexcept {
    mClip = area;
    mClipped = true;
  }
  void ClearClip() noexcept { mClipped = false; }
  // A cairo context that draws on the bitmap within its clip; the caller destroys it. Null for
  // an empty bitmap.
  cairo_t* NewContext() const noexcept;

  // The cairo image surface over the pixels; null for an empty bitmap.
  cairo_surface_t* Surface() const noexcept {
    Realize();
    return mSurface;
  }
  // The same pixels seen as opaque (alpha byte ignored), for modes that do not use the
  // source's alpha; null for an empty bitmap.
  cairo_surface_t* OpaqueSurface() const noexcept {
    Realize();
    return mOpaque;
  }

protected:
  RasterBitmap() = default;
  bool Allocate(int width, int height, int rowAlignment) noexcept;
  // Takes pixels that belong to someone else; they must outlive the bitmap.
  bool Adopt(unsigned char* pixels, int width, int height, int stride) noexcept;
  // Gives the bitmap its size now and its pixels at their first use, made by MakePixels: a
  // bitmap that is never drawn (a skin image of an instance whose editor never paints) costs
  // neither the memory nor the work.
  bool Defer(int width, int height, int rowAlignment) noexcept;
  // Fills a deferred bitmap's cleared pixels through RowToFill; false leaves them clear.
  virtual bool MakePixels() noexcept { return true; }
  uint32_t* RowToFill(int y) noexcept { return reinterpret_cast<uint32_t*>(mData + size_t(y) * size_t(mStride)); }

private:
  bool SetSize(int width, int height, int rowAlignment) noexcept;
  bool AllocatePixels() noexcept;
  bool MakeSurfaces() noexcept;
  void RealizeDeferred() const noexcept;

  int mWidth = 0;
  int mHeight = 0;
  int mStride = 0;
  struct FreePixels {
    void operator()(unsigned char* pixels) const noexcept;
  };
  std::unique_ptr<unsigned char[], FreePixels> mPixels;
  unsigned char* mData = nullptr;  // mPixels, or the adopted memory
  cairo_surface_t* mSurface = nullptr;
  cairo_surface_t* mOpaque = nullptr;
  Rect mClip;
  bool mClipped = false;
  mutable std::atomic<bool> mDeferred{false};
  mutable std::once_flag mRealized;
};

// A bitmap in memory. Create returns null for a negative size, a size above kMaxSide on
// either side, or when memory runs out. The side reaches as far as cairo draws: a filmstrip of
// 101 frames stored at twice the editor's resolution is that tall.
class RasterMemBitmap : public RasterBitmap {
public:
  static constexpr int kMaxSide = 32767;
  static std::unique_ptr<RasterMemBitmap> Create(int width, int height, int rowAlignment = 4) noexcept;

private:
  RasterMemBitmap() = default;
};

// A bitmap over pixel memory of another owner (a cairo image surface, say), drawn from without
// copying. Create returns null for a missing or too small buffer: the stride must hold a row.
class RasterForeignBitmap : public RasterBitmap {
public:
  static std::unique_ptr<RasterForeignBitmap> Create(unsigned char* pixels, int width, int height, int stride) noexcept;

private:
  RasterForeignBitmap() = default;
};

// A bitmap that windows present from (see Window::Present). The headless back end keeps it
// in memory like any other; a display back end may place it where the display reads it.
class RasterSysBitmap : public RasterBitmap {
public:
  static std::unique_ptr<RasterSysBitmap> Create(int width, int height) noexcept;

private:
  RasterSysBitmap() = default;
};

// Conversions between straight ARGB (what callers name as colours) and the stored form.
uint32_t Premultiply(uint32_t argb) noexcept;
uint32_t Unpremultiply(uint32_t premultipliedArgb) noexcept;

}  // namespace platform
