/*
 * Converts control values to frame numbers and switch steps, and derives scaled images, bounds and
 * text styles for a GUI scale. The rescaling functions take the unscaled form and return a new
 * value, so a caller that keeps its originals does not pile up truncation over several scale
 * changes.
 */
#include "framework/graphics/core/SkinFrames.h"

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IResizeLayout.h"

int FrameFromValue(int frames, double value) noexcept {
  if (frames <= 1) return 1;
  // Adding 0.5 rounds to the nearest frame: of 5 frames, value 0.5 gives int(2.5) + 1 = 3. Value
  // 1.3 gives int(5.7) + 1 = 6, which the check below brings back to 5.
  const int frame = static_cast<int>((frames - 1) * value + 0.5) + 1;
  if (frame < 1) return 1;
  if (frame > frames) return frames;
  return frame;
}

IBounds ImageFrameBounds(int x, int y, const ISkinImage& image) noexcept {
  const IResizeLayout layout = FrameBoundsAt(x, y, image);
  return IBounds(x, y, x + layout.width.value, y + layout.height.value);
}

double StepSwitchValue(int frames, double value) noexcept {
  // Three frames step by 0.5: 0, 0.5, 1, then 1.5 wraps to 0. The margin above 1 keeps a sum that
  // rounding left slightly over 1 on the last frame instead of wrapping early.
  const double next = value + (frames < 2 ? 1.0 : 1.0 / (frames - 1));
  return next > 1.001 ? 0.0 : next;
}

ISkinImage RescaleSkinImage(IGraphics* graphics, const ISkinImage& unscaled, double scaleX, double scaleY) {
  if (!graphics) return unscaled;
  // The image's own scale is divided out first: 150 pixels at scale 1.5 are 100 units, which at
  // scale 2 become 200 pixels.
  const int width = static_cast<int>(static_cast<int>(unscaled.width / unscaled.scaleX) * scaleX);
  const int height = static_cast<int>(static_cast<int>(unscaled.height / unscaled.scaleY) * scaleY);
  return graphics->GetScaledImage(unscaled, width, height);
}

IBounds ScaleBoundsByGui(const IGraphics* graphics, const IBounds& b) noexcept {
  if (!graphics) return b;
  const double sx = graphics->guiScaleX, sy = graphics->guiScaleY;
  return IBounds(static_cast<int32_t>(b.left * sx), static_cast<int32_t>(b.top * sy),
                 static_cast<int32_t>(b.right * sx), static_cast<int32_t>(b.bottom * sy));
}

IFontStyle RescaleFontStyle(const IFontStyle& unscaled, double scaleY) noexcept {
  IFontStyle style = unscaled;
  style.size = static_cast<int32_t>(unscaled.size * scaleY);
  style.font = nullptr;
  return style;
}

IFontStyle GreyedFontStyle(const IFontStyle& style, bool greyed) noexcept {
  IFontStyle drawn = style;
  if (greyed) drawn.colour.A /= 2;
  return drawn;
}
