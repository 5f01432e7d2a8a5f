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

ISkinImage IGraphics::MakeScaledImage(const ISkinImage& image, int newWidth, int newHeight) {
  std::unique_ptr<platform::RasterMemBitmap> scaled = platform::RasterMemBitmap::Create(newWidth, newHeight, 4);
  if (scaled && image.bitmap)
    platform::RasterScaledBlit(scaled.get(), image.bitmap, 0, 0, newWidth, newHeight, 0.0, 0.0, image.bitmap->Width(),
                               image.bitmap->Height(), 1.0f,
                               platform::kRasterCopy | platform::kRasterUseAlpha | platform::kRasterBilinear);
  ISkinImage result = ImageRecord(scaled.release(), image.frames, image.horizontal, -1, 1.0, 1.0);
  return result;
}

ISkinImage IGraphics::GetScaledImage(const ISkinImage& image, int newWidth, int newHeight) {
  platform::RasterBitmap* bitmap = mScaledImageCache.FindScaled(image.bitmap, newWidth, newHeight);
  if (!bitmap) {
    bitmap = MakeScaledImage(image, newWidth, newHeight).bitmap;
    if (bitmap && !mScaledImageCache.Add(bitmap, image.resourceId, image.bitmap)) bitmap = nullptr;
  }
  return ImageRecord(bitmap, image.frames, image.horizontal, image.resourceId, imageScaleX, imageScaleY);
}

void IGraphics::ClearScaledImageCache() { mScaledImageCache.Clear(); }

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
