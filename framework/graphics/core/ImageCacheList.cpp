/*
 * Creates one shared cache on first use and forwards finds and adds to it; if it could not be
 * allocated, finds miss and adds fail.
 */
#include "framework/graphics/core/ImageCacheList.h"

#include <new>

#include "framework/graphics/core/IImageCache.h"
#include "platform/os/Once.h"

namespace {

IImageCache* gList = nullptr;
platform::OnceInit gOnce;

void Make() noexcept { gList = new (std::nothrow) IImageCache; }

IImageCache* List() noexcept {
  gOnce.Run(&Make, &ImageCacheClear);
  return gList;
}

}  // namespace

platform::RasterBitmap* ImageCacheFind(int resourceId) noexcept {
  IImageCache* list = List();
  return list ? list->Find(resourceId) : nullptr;
}

bool ImageCacheAdd(platform::RasterBitmap* object, int resourceId) noexcept {
  IImageCache* list = List();
  if (!list) {
    // The bitmap is taken even on failure, so callers must not use it after false.
    delete object;
    return false;
  }
  return list->Add(object, resourceId);
}

void ImageCacheClear() noexcept {
  delete gList;
  // Nulled so that a repeated call deletes nothing.
  gList = nullptr;
}
