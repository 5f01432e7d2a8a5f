/*
 * Draws a needle by turning a trimmed copy of its image about the whole image's pivot. TrimImage
 * makes the copy after a rescale, or from Paint when the image's bitmap is another one, and Paint
 * corrects its position and pivot by the rows cut off.
 */
#include "products/Cavrel/controls/IRotateBitmapControl.h"

#include <algorithm>
#include <cstring>
#include <numbers>

#include "framework/graphics/core/IGraphics.h"

IRotateBitmapControl::IRotateBitmapControl(IFxBase* plug, int x, int y, const ISkinImage& image, int blendMode)
    : IBitmapControlExt(plug, x, y, image, blendMode) {}

IRotateBitmapControl::~IRotateBitmapControl() = default;

void IRotateBitmapControl::SetScale(double newScaleX, double newScaleY) {
  IBitmapControlExt::SetScale(newScaleX, newScaleY);
  TrimImage();
}

void IRotateBitmapControl::TrimImage() {
  mTrimmed.reset();
  // Recorded before the early returns, so an empty or blank bitmap is not scanned again at each
  // paint.
  mTrimmedFrom = image.bitmap;
  const platform::RasterBitmap* source = image.bitmap;
  if (!source || source->IsEmpty()) return;
  const int w = source->Width(), h = source->Height();
  int left = w, right = 0, top = h;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = source->Row(y);
    for (int x = 0; x < w; ++x)
      if (row[x] >> 24) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
      }
  }
  if (right <= left) return;
  // A margin of transparency as wide as the bilinear reach and the edge's antialiasing, so that
  // the cut edges blend as the whole image's would.
  constexpr int kMargin = 2;
  // Both sides lose the same width, which keeps the centre column: with w 80 and pixels in columns
  // 36 to 43, 34 go from each side and 12 remain.
  mTrimLeft = std::max(0, std::min(left, w - right) - kMargin);
  mTrimTop = std::max(0, top - kMargin) & ~1;
  const int trimmedWidth = w - 2 * mTrimLeft, trimmedHeight = h - mTrimTop;
  mTrimmed = platform::RasterMemBitmap::Create(trimmedWidth, trimmedHeight);
  if (!mTrimmed) return;
  for (int y = 0; y < trimmedHeight; ++y)
    std::memcpy(mTrimmed->Row(y), source->Row(mTrimTop + y) + mTrimLeft, sizeof(uint32_t) * trimmedWidth);
  mTrimmed->MarkDirty();
}

bool IRotateBitmapControl::Paint(IGraphics* graphics) {
  const IBounds& b = drawBounds;
  const int half = (b.bottom - b.top) / 2;
  pivotOffset = half;
  if (image.bitmap != mTrimmedFrom) TrimImage();
  if (!mTrimmed) return true;
  const double angle = value * (std::numbers::pi / 2.0) - std::numbers::pi / 4.0;
  // Where the whole image would lie, centred on the bounds: its top edge and the pivot below.
  const int h = image.bitmap->Height(), top = b.top + half - h / 2 + mTrimTop;
  // A copy, so image keeps describing the whole bitmap.
  ISkinImage trimmed = image;
  trimmed.bitmap = mTrimmed.get();
  trimmed.width = mTrimmed->Width();
  trimmed.height = mTrimmed->Height();
  // Cutting 8 rows lowers the image's centre by 4, so the pivot lies 4 less below it.
  return graphics->PaintRotatedImage(trimmed, b.left + (b.right - b.left) / 2, top + trimmed.height / 2, angle,
                                     half - mTrimTop / 2, &blend);
}
