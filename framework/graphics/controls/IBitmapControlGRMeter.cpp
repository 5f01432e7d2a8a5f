/*
 * Paints a background chosen by the scale mode and over it a strip of the bar image between two
 * rows, one derived from the value and one from the dB range. Both rows are measured against the
 * current image height, so they follow the image that a rescale puts in place.
 */
#include "framework/graphics/controls/IBitmapControlGRMeter.h"

#include <algorithm>

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

IBitmapControlGRMeter::IBitmapControlGRMeter(IFxBase* plug, int x, int y, int32_t pressCommand, const ISkinImage& bar,
                                             const ISkinImage& background12, const ISkinImage& background6,
                                             const ISkinImage& background3, double bottomDb, double topDb,
                                             int blendMode)
    : IBitmapControlExt(plug, x, y, bar, blendMode),
      pressCommand(pressCommand),
      background{background12, background6, background3},
      unscaledBackground{background12, background6, background3},
      bottomDb(bottomDb),
      topDb(topDb) {
  value = 0.0;
}

void IBitmapControlGRMeter::SetScale(double newScaleX, double newScaleY) {
  IBitmapControlExt::SetScale(newScaleX, newScaleY);
  for (int k = 0; k < kScaleModes; ++k)
    background[k] = RescaleSkinImage(plug ? plug->editor : nullptr, unscaledBackground[k], newScaleX, newScaleY);
}

int IBitmapControlGRMeter::ValueRow() const noexcept { return static_cast<int>((1 - value) * image.height); }

int IBitmapControlGRMeter::ZeroRow() const noexcept {
  const double span = topDb - bottomDb;
  // With height 100, bottom -12 and top 4, 0 dB lies 12/16 of the way up, at row 25. An empty or
  // inverted range gives row 0.
  return span > 0 ? static_cast<int>(image.height * (1 - (-bottomDb) / span)) : 0;
}

bool IBitmapControlGRMeter::Paint(IGraphics* graphics) {
  if (scaleMode >= 0 && scaleMode < kScaleModes) graphics->PaintImage(background[scaleMode], drawBounds, 0, 0, &blend);
  const int h = ValueRow(), z = ZeroRow();
  // Rows count downwards, so a reading below 0 dB has the larger row; sorting serves both
  // directions. In the same example a value of 0.5 (-4 dB) lights rows 25 to 49.
  const int from = std::min(h, z), to = std::max(h, z);
  if (to <= from) return true;
  const IBounds rows(drawBounds.left, drawBounds.top + from, drawBounds.left + image.width, drawBounds.top + to);
  return graphics->PaintImage(image, rows, 0, from, &blend);
}

void IBitmapControlGRMeter::HandlePress(int, int, const IMouseKeys&) {
  if (plug && pressCommand >= 0) plug->ApplyParameterChange(pressCommand);
}
