#pragma once
// Raster fonts by (size, orientation, style, face), owned by the cache, with a lock of its
// own. The face compares exactly, letter case included; the style's quality is no part of the
// key. Find and Add take the lock; the destructor runs when no other user is left.
#include "framework/core/IMutex.h"
#include "framework/core/PointerList.h"
#include "framework/graphics/core/IFontStyle.h"
#include "platform/graphics/RasterCachedFont.h"

class IFontCache {
public:
  IFontCache() noexcept = default;
  ~IFontCache();
  IFontCache(const IFontCache&) = delete;
  IFontCache& operator=(const IFontCache&) = delete;

  // The font of the first entry with the style's key; null when none.
  platform::RasterCachedFont* Find(const IFontStyle& style) noexcept;
  // Appends an entry that owns font under the style's key; false (the font deleted) when the
  // list cannot grow.
  bool Add(platform::RasterCachedFont* font, const IFontStyle& style) noexcept;
  int Count() const noexcept { return mEntries.Count(); }

private:
  struct Entry {
    int size, orientation, style;
    char face[IFontStyle::kFaceSize];
    platform::RasterCachedFont* font;
  };
  PointerList mEntries;
  IMutex mLock;
};
