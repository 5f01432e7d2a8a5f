/*
 * Keeps one process-wide list of resampled bitmaps, keyed by source pointer and pixel size, with a
 * count of holds on each. An editor's ScaledImageHolds searches its own list first and turns to
 * the shared store on a miss, so it takes one hold per copy and gives it back in Clear. The
 * holder's lock is taken before the store's, and the store functions never touch a holder, so that
 * order must stay.
 */
#include "framework/graphics/core/SharedScaledImages.h"

#include <new>

#include "framework/core/IMutex.h"
#include "framework/core/IScopedLock.h"
#include "framework/core/PointerList.h"
#include "platform/os/Once.h"

namespace {

struct Copy {
  const platform::RasterBitmap* source;
  platform::RasterBitmap* bitmap;
  int holds;
};

struct Store {
  IMutex lock;
  PointerList copies;  // of Copy
};

Store* gStore = nullptr;
platform::OnceInit gOnce;

// A failed allocation leaves gStore null, which the store functions check for after TheStore.
void Make() noexcept { gStore = new (std::nothrow) Store; }
void Free() noexcept {
  if (gStore) {
    // A Copy has no destructor that frees its bitmap, so the bitmaps go before DeleteAll drops the
    // records.
    for (int i = 0; i < gStore->copies.Count(); ++i) delete gStore->copies.At<Copy>(i)->bitmap;
    gStore->copies.DeleteAll<Copy>();
  }
  delete gStore;
  gStore = nullptr;
}

Store* TheStore() noexcept {
  gOnce.Run(&Make, &Free);
  return gStore;
}

}  // namespace

platform::RasterBitmap* AcquireScaledImage(const platform::RasterBitmap* source, int width, int height,
                                           ScaledImageMaker make) noexcept {
  Store* store = TheStore();
  if (!store || !make) return nullptr;
  IScopedLock lock(&store->lock);
  for (int i = 0; i < store->copies.Count(); ++i) {
    Copy* copy = store->copies.At<Copy>(i);
    if (copy->source == source && copy->bitmap->Width() == width && copy->bitmap->Height() == height) {
      ++copy->holds;
      return copy->bitmap;
    }
  }
  // Made under the lock: two editors that lay out at once make one copy between them.
  platform::RasterBitmap* bitmap = make(source, width, height);
  Copy* copy = bitmap ? new (std::nothrow) Copy{source, bitmap, 1} : nullptr;
  // A bitmap without a listed record could never be found again by ReleaseScaledImage, so both are
  // dropped when either step fails.
  if (!copy || !store->copies.Append(copy)) {
    delete copy;
    delete bitmap;
    return nullptr;
  }
  return bitmap;
}

void ReleaseScaledImage(platform::RasterBitmap* bitmap) noexcept {
  Store* store = TheStore();
  if (!store || !bitmap) return;
  IScopedLock lock(&store->lock);
  for (int i = 0; i < store->copies.Count(); ++i) {
    Copy* copy = store->copies.At<Copy>(i);
    if (copy->bitmap != bitmap) continue;
    // With two holds the first release only lowers the count to 1; the second reaches 0 and frees
    // bitmap and record. A bitmap that is not listed changes nothing.
    if (--copy->holds == 0) {
      delete copy->bitmap;
      delete copy;
      store->copies.RemoveAt(i);
    }
    return;
  }
}

int SharedScaledImageCount() noexcept {
  Store* store = TheStore();
  if (!store) return 0;
  IScopedLock lock(&store->lock);
  return store->copies.Count();
}

platform::RasterBitmap* ScaledImageHolds::Get(const platform::RasterBitmap* source, int width, int height,
                                              ScaledImageMaker make) noexcept {
  IScopedLock lock(&mLock);
  for (int i = 0; i < mHeld.Count(); ++i) {
    const Held* held = mHeld.At<Held>(i);
    // A repeated request is answered without raising the shared count, which is why Clear releases
    // each entry just once.
    if (held->source == source && held->bitmap->Width() == width && held->bitmap->Height() == height)
      return held->bitmap;
  }
  platform::RasterBitmap* bitmap = AcquireScaledImage(source, width, height, make);
  Held* held = bitmap ? new (std::nothrow) Held{source, bitmap} : nullptr;
  if (!held || !mHeld.Append(held)) {
    delete held;
    // Gives back the hold just acquired, since no entry remembers it. After a failed acquire the
    // bitmap is null, which the release ignores.
    ReleaseScaledImage(bitmap);
    return nullptr;
  }
  return bitmap;
}

void ScaledImageHolds::Clear() noexcept {
  IScopedLock lock(&mLock);
  // Deleting a Held does not end its hold, so the releases come first.
  for (int i = 0; i < mHeld.Count(); ++i) ReleaseScaledImage(mHeld.At<Held>(i)->bitmap);
  mHeld.DeleteAll<Held>();
}
