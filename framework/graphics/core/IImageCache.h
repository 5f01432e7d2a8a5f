#pragma once
// Decoded or resampled skin bitmaps by resource id, owned by the cache, with a lock of its own.
// Find and Add take the lock; Clear and the destructor run only when no other user is left.
// Two threads that miss the same id may both add it: both entries stay, Find returns the first.
//
// A resampled copy also records the bitmap it was made from, and FindScaled matches source
// and size: copies of one image at two sizes, or of two derived images (id -1), never stand
// in for one another.
#include "framework/core/IMutex.h"
#include "framework/core/PointerList.h"
#include "platform/graphics/RasterBitmap.h"

class IImageCache {
public:
  IImageCache() noexcept = default;
  ~IImageCache() { Clear(); }
  IImageCache(const IImageCache&) = delete;
  IImageCache& operator=(const IImageCache&) = delete;

  // The bitmap of the first entry with the id; null when none.
  platform::RasterBitmap* Find(int resourceId) noexcept;
  // The first copy made from source at width x height; null when none.
  platform::RasterBitmap* FindScaled(const platform::RasterBitmap* source, int width, int height) noexcept;
  // Appends an entry that owns object; false (the object deleted) when the list cannot grow.
  bool Add(platform::RasterBitmap* object, int resourceId, const platform::RasterBitmap* source = nullptr) noexcept;
  // Deletes every bitmap and entry.
  void Clear() noexcept;
  int Count() const noexcept { return mEntries.Count(); }

private:
  struct Entry {
    int resourceId;
    const platform::RasterBitmap* source;
    platform::RasterBitmap* object;
  };
  PointerList mEntries;
  IMutex mLock;
};
