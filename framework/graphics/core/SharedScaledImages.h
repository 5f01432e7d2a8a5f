#pragma once
// The resampled copies of skin images, shared by every editor of the process: the editors of
// the instances of one file that show one GUI scale draw from the same copies, so a further
// instance costs none of them. Each copy is counted: it lives while an editor holds it and is
// freed with the last release. Its own lock; any thread.
#include "framework/core/IMutex.h"
#include "framework/core/PointerList.h"
#include "platform/graphics/RasterBitmap.h"

// The copy of source at width x height, made by make(source, width, height) when no editor holds
// one; the caller holds it until it releases it. Null when none can be made (or held).
using ScaledImageMaker = platform::RasterBitmap* (*)(const platform::RasterBitmap* source, int width, int height);
platform::RasterBitmap* AcquireScaledImage(const platform::RasterBitmap* source, int width, int height,
                                           ScaledImageMaker make) noexcept;
// One hold of a copy AcquireScaledImage gave ends; the last frees it.
void ReleaseScaledImage(platform::RasterBitmap* copy) noexcept;
// The copies the process holds, for tests.
int SharedScaledImageCount() noexcept;

// The copies one editor holds, each once: Get finds one it holds or acquires it; Clear (and the
// destructor) releases them all. Its own lock.
class ScaledImageHolds {
 public:
  ScaledImageHolds() noexcept = default;
  ScaledImageHolds(const ScaledImageHolds&) = delete;
  ScaledImageHolds& operator=(const ScaledImageHolds&) = delete;
  ~ScaledImageHolds() { Clear(); }

  platform::RasterBitmap* Get(const platform::RasterBitmap* source, int width, int height,
                              ScaledImageMaker make) noexcept;
  void Clear() noexcept;
  int Count() const noexcept { return mHeld.Count(); }

 private:
  struct Held {
    const platform::RasterBitmap* source;
    platform::RasterBitmap* bitmap;
  };
  PointerList mHeld;  // of Held
  IMutex mLock;
};
