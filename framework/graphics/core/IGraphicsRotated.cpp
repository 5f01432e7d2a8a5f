// The rotated drawings of the turning knobs, on the raster kit's rotated blit.
#include <cmath>
#include <numbers>

#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/RasterDraw.h"

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// The kit turns a source about its own centre and puts that centre on a point; turning about
// a point (px, py) that lies (ox, oy) from the unturned centre puts the centre at pivot plus the
// turned (-ox, -oy).
void CentreAfterTurn(double px, double py, double ox, double oy, double radians, double* cx, double* cy) {
  const double c = std::cos(radians), s = std::sin(radians);
  *cx = px + (-ox * c + oy * s);
  *cy = py + (-ox * s - oy * c);
}

// Straight colour with alpha 0: what the mask's alpha then adds to becomes the knob's alpha.
void ToColourWithoutAlpha(const platform::RasterBitmap& from, platform::RasterBitmap* to) {
  for (int y = 0; y < to->Height(); ++y) {
    const uint32_t* in = from.Row(y);
    uint32_t* out = to->Row(y);
    for (int x = 0; x < to->Width(); ++x) out[x] = platform::Unpremultiply(in[x]) & 0x00FFFFFFu;
  }
  to->MarkDirty();
}

// Pixels of straight colour (each channel saturated) with their alpha back to the stored form.
void PremultiplyInPlace(platform::RasterBitmap* bitmap) {
  for (int y = 0; y < bitmap->Height(); ++y) {
    uint32_t* row = bitmap->Row(y);
    for (int x = 0; x < bitmap->Width(); ++x) row[x] = platform::Premultiply(row[x]);
  }
  bitmap->MarkDirty();
}

}  // namespace

bool IGraphics::PaintRotatedImage(const ISkinImage& image, int cx, int cy, double angle, int yOffset,
                                  const IBlendSpec* blend) {
  const platform::RasterBitmap* source = image.bitmap;
  if (!source || source->IsEmpty()) return true;
  const int w = source->Width(), h = source->Height();
  const float radians = static_cast<float>(angle);
  double centreX, centreY;
  CentreAfterTurn(cx - w / 2 + w / 2.0, cy - h / 2 + h / 2.0 + yOffset, 0.0, yOffset, radians, &centreX, &centreY);
  platform::RasterRotatedBlit(mDrawBitmap.get(), source, centreX, centreY, radians * kDegreesPerRadian,
                              IBlendSpec::WeightOf(blend), IBlendSpec::RasterModeOf(blend) | platform::kRasterBilinear);
  return true;
}

bool IGraphics::PaintRotatedMask(const ISkinImage& base, const ISkinImage& mask, const ISkinImage& top, int x, int y,
                                 double angle, const IBlendSpec* blend) {
  if (!base.bitmap || base.bitmap->IsEmpty()) return true;
  const int w = base.bitmap->Width(), h = base.bitmap->Height();
  if (!mRotationScratch || mRotationScratch->Width() != w || mRotationScratch->Height() != h)
    mRotationScratch = platform::RasterMemBitmap::Create(w, h);
  if (!mRotationScratch) return true;
  ToColourWithoutAlpha(*base.bitmap, mRotationScratch.get());
  const double degrees = static_cast<float>(angle);
  // Both turn about the base's centre; the kit's pixel grid needs no half-pixel correction there.
  const double cx = w / 2.0, cy = h / 2.0;
  const int mode = platform::kRasterUseAlpha | platform::kRasterBilinear;
  platform::RasterRotatedBlit(mRotationScratch.get(), mask.bitmap, cx, cy, degrees, 1.0f, platform::kRasterAdd | mode);
  PremultiplyInPlace(mRotationScratch.get());
  platform::RasterRotatedBlit(mRotationScratch.get(), top.bitmap, cx, cy, degrees, 1.0f, platform::kRasterCopy | mode);
  BlitBitmapClipped(mRotationScratch.get(), IBounds(x, y, x + w, y + h), blend);
  return true;
}
