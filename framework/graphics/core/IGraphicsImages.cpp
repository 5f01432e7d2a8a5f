// Skin images and fonts of IGraphics, through its caches.
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/ImageCacheList.h"
#include "platform/graphics/RasterCachedFont.h"
#include "platform/graphics/RasterDraw.h"

#include <memory>
#include <new>

namespace {

// A null bitmap gives a record of size 0 x 0 with the other fields filled in as usual, so the
// loaders below return a failed load as a record instead of an error.
ISkinImage ImageRecord(platform::RasterBitmap* bitmap, int frames, bool horizontal, int resourceId, double scaleX,
                       double scaleY) {
  ISkinImage image;
  image.width = bitmap ? bitmap->Width() : 0;
  image.height = bitmap ? bitmap->Height() : 0;
  image.bitmap = bitmap;
  image.frames = frames;
  image.horizontal = horizontal;
  image.resourceId = resourceId;
  image.scaleX = scaleX;
  image.scaleY = scaleY;
  return image;
}

}  // namespace

// A hit is decided by resourceId alone; name is used just for the load after a miss. Frame count
// and direction belong to the record, not to the cached bitmap, so two calls may split the same
// bitmap differently.
ISkinImage IGraphics::LoadSkinImage(int resourceId, const char* name, int frames, bool horizontal) {
  platform::RasterBitmap* bitmap = mImageCache.Find(resourceId);
  if (!bitmap) {
    bitmap = LoadImageResource(resourceId, name);
    // A bitmap the cache does not take is not handed out: the record then carries null and size 0.
    if (bitmap && !mImageCache.Add(bitmap, resourceId)) bitmap = nullptr;
  }
  return ImageRecord(bitmap, frames, horizontal, resourceId, imageScaleX, imageScaleY);
}

// Same steps as LoadSkinImage, but through the ImageCacheFind and ImageCacheAdd functions instead
// of mImageCache.
ISkinImage IGraphics::LoadSkinImageCached(int resourceId, const char* name, int frames, bool horizontal) {
  platform::RasterBitmap* bitmap = ImageCacheFind(resourceId);
  if (!bitmap) {
    bitmap = LoadImageResource(resourceId, name);
    if (bitmap && !ImageCacheAdd(bitmap, resourceId)) bitmap = nullptr;
  }
  return ImageRecord(bitmap, frames, horizontal, resourceId, imageScaleX, imageScaleY);
}

namespace {

// The whole source is stretched over the whole target, so the proportions follow the target's
// size.
void ScaleInto(platform::RasterBitmap* scaled, const platform::RasterBitmap* source) {
  platform::RasterScaledBlit(scaled, source, 0, 0, scaled->Width(), scaled->Height(), 0.0, 0.0, source->Width(),
                             source->Height(), 1.0f,
                             platform::kRasterCopy | platform::kRasterUseAlpha | platform::kRasterBilinear);
}

// Resamples at once. The caller gets a bare pointer to own, null if the bitmap could not be
// created; without a source the new bitmap is returned undrawn.
platform::RasterBitmap* ScaledCopy(const platform::RasterBitmap* source, int width, int height) {
  std::unique_ptr<platform::RasterMemBitmap> scaled = platform::RasterMemBitmap::Create(width, height, 4);
  if (scaled && source) ScaleInto(scaled.get(), source);
  return scaled.release();
}

// A shared scaled copy is resampled when first drawn: an editor laid out at a GUI scale that is
// never painted decodes none of its skin. Its source is a cached image, which outlives it.
class DeferredScaledCopy final : public platform::RasterBitmap {
public:
  // Has the signature mScaledImages expects of its maker. If Defer fails, the unique_ptr deletes
  // the half-made copy and null is returned.
  static platform::RasterBitmap* Make(const platform::RasterBitmap* source, int width, int height) {
    std::unique_ptr<DeferredScaledCopy> copy(new (std::nothrow) DeferredScaledCopy(source));
    return copy && copy->Defer(width, height, 4) ? copy.release() : nullptr;
  }

private:
  explicit DeferredScaledCopy(const platform::RasterBitmap* source) noexcept : mSource(source) {}

  // Without a source nothing is drawn, yet the result is true; false means that the view could not
  // be made.
  bool MakePixels() noexcept override {
    if (!mSource) return true;
    // Drawn through a view of its own pixels, which are being made and not yet to be realized.
    const std::unique_ptr<platform::RasterForeignBitmap> view = platform::RasterForeignBitmap::Create(
        reinterpret_cast<unsigned char*>(RowToFill(0)), Width(), Height(), Stride());
    if (!view) return false;
    ScaleInto(view.get(), mSource);
    return true;
  }

  const platform::RasterBitmap* mSource;
};

}  // namespace

// Makes a new bitmap on each call and puts it in no cache. The record gets resource id -1 and
// scale 1.0, so it no longer refers to the resource it came from.
ISkinImage IGraphics::MakeScaledImage(const ISkinImage& image, int newWidth, int newHeight) {
  return ImageRecord(ScaledCopy(image.bitmap, newWidth, newHeight), image.frames, image.horizontal, -1, 1.0, 1.0);
}

// Unlike MakeScaledImage it keeps the resource id. A 100 x 50 image asked for at 100 x 50 returns
// its own bitmap; at 150 x 75 the bitmap comes from mScaledImages.
ISkinImage IGraphics::GetScaledImage(const ISkinImage& image, int newWidth, int newHeight) {
  // At its own size (a GUI scale that equals the images' resolution) no copy is needed.
  platform::RasterBitmap* bitmap = image.bitmap && image.bitmap->Width() == newWidth && image.bitmap->Height() == newHeight
                                       ? image.bitmap
                                       : mScaledImages.Get(image.bitmap, newWidth, newHeight, &DeferredScaledCopy::Make);
  return ImageRecord(bitmap, image.frames, image.horizontal, image.resourceId, imageScaleX, imageScaleY);
}

// Touches just the resampled copies: images that GetScaledImage returned at their own size come
// from elsewhere.
void IGraphics::ClearScaledImageCache() { mScaledImages.Clear(); }

// Stores the font in the style as well, which lets PaintText skip this lookup next time. On
// failure style->font stays as it was. The style must not be null.
platform::RasterCachedFont* IGraphics::GetCachedFont(IFontStyle* style) {
  if (platform::RasterCachedFont* font = mFontCache.Find(*style)) {
    style->font = font;
    return font;
  }
  std::unique_ptr<platform::RasterCachedFont> made = platform::RasterCachedFont::Create(style->MakeFontSpec());
  if (!made) return nullptr;
  platform::RasterCachedFont* font = made.release();
  if (!mFontCache.Add(font, *style)) return nullptr;
  style->font = font;
  return font;
}
