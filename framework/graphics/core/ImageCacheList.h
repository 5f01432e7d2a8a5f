#pragma once
// The process's own list of decoded skin images, shared by every instance loaded from the same
// file, with its own lock. Its bitmaps live until the process ends (or the file is unloaded),
// when ImageCacheClear runs by itself.
#include "platform/graphics/RasterBitmap.h"

platform::RasterBitmap* ImageCacheFind(int resourceId) noexcept;
// The list takes object; false (the object deleted) when it cannot grow.
bool ImageCacheAdd(platform::RasterBitmap* object, int resourceId) noexcept;
// Deletes every bitmap and entry, the lock and the list.
void ImageCacheClear() noexcept;
