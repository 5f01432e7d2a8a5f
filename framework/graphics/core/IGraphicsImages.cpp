// Skin images and fonts of IGraphics, through its caches.
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/ImageCacheList.h"
#include "platform/graphics/RasterCachedFont.h"
#include "platform/graphics/RasterDraw.h"

namespace {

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

ISkinImage IGraphics::LoadSkinImage(int resourceId, const char* name, int frames, bool horizontal) {
  platform::RasterBitmap* bitmap = mImageCache.Find(resourceId);
  if (!bitmap) {
    bitmap = LoadImageResource(resourceId, name);
    if (bitmap && !mImageCache.Add(bitmap, resourceId)) bitmap = nullptr;
  }
  return ImageRecord(bitmap, frames, horizontal, resourceId, imageScaleX, imageScaleY);
}

ISkinImage IGraphics::LoadSkinImageCached(int resourceId, const char* name, int frames, bool horizontal) {
  platform::RasterBitmap* bitmap = ImageCacheFind(resourceId);
  if (!bitmap) {
    bitmap = LoadImageResource(resourceId, name);
    if (bitmap && !ImageCacheAdd(bitmap, resourceId)) bitmap = nullptr;
  }
  return ImageRecord(bitmap, frames, horizontal, resourceId, imageScaleX, imageScaleY);
}

namespace {

platform::RasterBitmap* ScaledCopy(const platform::RasterBitmap* source, int width, int height) {
  std::unique_ptr<platform::RasterMemBitmap> scaled = platform::RasterMemBitmap::Create(width, height, 4);
  if (scaled && source)
    platform::RasterScaledBlit(scaled.get(), source, 0, 0, width, height, 0.0, 0.0, source->Width(), source->Height(),
                               1.0f, platform::kRasterCopy | platform::kRasterUseAlpha | platform::kRasterBilinear);
  return scaled.release();
}

}  // namespace

ISkinImage IGraphics::MakeScaledImage(const ISkinImage& image, int newWidth, int newHeight) {
  return ImageRecord(ScaledCopy(image.bitmap, newWidth, newHeight), image.frames, image.horizontal, -1, 1.0, 1.0);
}

ISkinImage IGraphics::GetScaledImage(const ISkinImage& image, int newWidth, int newHeight) {
  // At its own size (a GUI scale that equals the images' resolution) no copy is needed.
  platform::RasterBitmap* bitmap = image.bitmap && image.bitmap->Width() == newWidth && image.bitmap->Height() == newHeight
                                       ? image.bitmap
                                       : mScaledImages.Get(image.bitmap, newWidth, newHeight, &ScaledCopy);
  return ImageRecord(bitmap, image.frames, image.horizontal, image.resourceId, imageScaleX, imageScaleY);
}

void IGraphics::ClearScaledImageCache() { mScaledImages.Clear(); }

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
