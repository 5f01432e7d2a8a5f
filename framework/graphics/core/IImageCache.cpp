/*
 * Keeps bitmaps in a list that only grows until Clear, searched from the front, so a pointer
 * handed out stays valid until then.
 */
#include "framework/graphics/core/IImageCache.h"

#include <new>

#include "framework/core/IScopedLock.h"

platform::RasterBitmap* IImageCache::Find(int resourceId) noexcept {
  IScopedLock lock(&mLock);
  for (int i = 0; i < mEntries.Count(); ++i) {
    const Entry* e = mEntries.At<Entry>(i);
    if (e->resourceId == resourceId) return e->object;
  }
  return nullptr;
}

platform::RasterBitmap* IImageCache::FindScaled(const platform::RasterBitmap* source, int width, int height) noexcept {
  IScopedLock lock(&mLock);
  for (int i = 0; i < mEntries.Count(); ++i) {
    const Entry* e = mEntries.At<Entry>(i);
    if (e->source == source && e->object->Width() == width && e->object->Height() == height) return e->object;
  }
  return nullptr;
}

bool IImageCache::Add(platform::RasterBitmap* object, int resourceId, const platform::RasterBitmap* source) noexcept {
  if (!object) return false;
  // Allocated before the lock is taken, so other threads do not wait on it.
  Entry* e = new (std::nothrow) Entry{resourceId, source, object};
  IScopedLock lock(&mLock);
  // An entry does not delete its bitmap by itself, so a failure must delete both; deleting a null
  // entry does nothing.
  if (!e || !mEntries.Append(e)) {
    delete e;
    delete object;
    return false;
  }
  return true;
}

void IImageCache::Clear() noexcept {
  // Bitmaps go first, while the entries that point to them still exist.
  for (int i = 0; i < mEntries.Count(); ++i) delete mEntries.At<Entry>(i)->object;
  mEntries.DeleteAll<Entry>();
}
