/*
 * A linear list of fonts searched by style, with the lock held during the search and the append.
 * Add takes ownership of the font whether or not it succeeds, and Find hands out a pointer the
 * cache still owns, so callers must not delete it.
 */
#include "framework/graphics/core/IFontCache.h"

#include <cstring>
#include <new>

#include "framework/core/IScopedLock.h"

IFontCache::~IFontCache() {
  for (int i = 0; i < mEntries.Count(); ++i) delete mEntries.At<Entry>(i)->font;
  mEntries.DeleteAll<Entry>();
}

platform::RasterCachedFont* IFontCache::Find(const IFontStyle& style) noexcept {
  IScopedLock lock(&mLock);
  for (int i = 0; i < mEntries.Count(); ++i) {
    const Entry* e = mEntries.At<Entry>(i);
    if (e->size == style.size && e->orientation == style.orientation && e->style == style.style &&
        std::strncmp(e->face, style.face, IFontStyle::kFaceSize) == 0)
      return e->font;
  }
  return nullptr;
}

bool IFontCache::Add(platform::RasterCachedFont* font, const IFontStyle& style) noexcept {
  if (!font) return false;
  Entry* e = new (std::nothrow) Entry{style.size, style.orientation, style.style, {}, font};
  if (e) {
    std::memcpy(e->face, style.face, IFontStyle::kFaceSize);
    e->face[IFontStyle::kFaceSize - 1] = 0;
  }
  IScopedLock lock(&mLock);
  // A failed allocation and a list that cannot grow end alike: entry and font are both deleted.
  if (!e || !mEntries.Append(e)) {
    delete e;
    delete font;
    return false;
  }
  return true;
}
