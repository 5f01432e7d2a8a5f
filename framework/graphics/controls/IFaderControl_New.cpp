/*
 * Slides a handle image along a track by relative drags and keeps its sizes in step with the GUI
 * scale. The constructor stores unscaled copies of the image, track length and handle size;
 * SetScale derives the working ones from them, and Travel, which drawing, dragging and jumping
 * share, follows from the result. HandleBounds turns the value into a rectangle for both Paint and
 * the handle-only hit test.
 */
#include "framework/graphics/controls/IFaderControl_New.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/controls/ValueGestures.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

namespace {

// The image's size in editor units.
int EditorWidth(const ISkinImage& image) { return image.scaleX > 0.0 ? int(image.width / image.scaleX) : image.width; }
// An image 80 pixels high with a vertical scale of 2 is 40 units high; a scale of 0 or less cannot
// divide and leaves the pixel height.
int EditorHeight(const ISkinImage& image) {
  return image.scaleY > 0.0 ? int(image.height / image.scaleY) : image.height;
}

IBounds FaderBounds(int x, int y, int trackLength, int extraLength, const ISkinImage& image, bool horizontal) {
  if (horizontal) return IBounds(x, y, x + trackLength, y + EditorHeight(image));
  return IBounds(x, y, x + EditorWidth(image), y + trackLength + extraLength);
}

}  // namespace

// Members are initialised in the header's order, so handleSize must stay declared before
// unscaledHandleSize, which copies it.
IFaderControl_New::IFaderControl_New(IFxBase* plug, int x, int y, int trackLength, int extraLength, int paramIndex,
                                     const ISkinImage& handleImage, bool horizontal, bool handleOnly)
    : IControl(plug, IResizeLayout::FromBounds(FaderBounds(x, y, trackLength, extraLength, handleImage, horizontal)),
               paramIndex),
      trackLength(trackLength),
      unscaledTrackLength(trackLength),
      handleSize(horizontal ? EditorWidth(handleImage) : EditorHeight(handleImage)),
      unscaledHandleSize(handleSize),
      handleImage(handleImage),
      unscaledHandleImage(handleImage),
      horizontal(horizontal),
      handleOnly(handleOnly) {}

void IFaderControl_New::SetScale(double newScaleX, double newScaleY) {
  IControl::SetScale(newScaleX, newScaleY);
  IGraphics* graphics = plug ? plug->editor : nullptr;
  // Starting from the unscaled image and lengths keeps rounding from building up over repeated
  // scale changes.
  handleImage = RescaleSkinImage(graphics, unscaledHandleImage, newScaleX, newScaleY);
  // The lengths take the editor's own scale for the fader's axis, or 1 without an editor. They are
  // cut to whole pixels: a track of 101 at 1.5 becomes 151.
  const double scale = !graphics ? 1.0 : horizontal ? graphics->guiScaleX : graphics->guiScaleY;
  trackLength = static_cast<int>(unscaledTrackLength * scale);
  handleSize = static_cast<int>(unscaledHandleSize * scale);
}

IBounds IFaderControl_New::HandleBounds() const noexcept {
  const IBounds& b = drawBounds;
  // The drawn image is in editor pixels once rescaled.
  const int w = handleImage.width, h = handleImage.height;
  // A handle as long as the track has no travel: it stays at the start.
  const double travel = Travel() > 0.0 ? Travel() : 0.0;
  if (horizontal) {
    const int offset = static_cast<int>(travel * value);
    return IBounds(b.left + offset, b.top, b.left + offset + w, b.top + h);
  }
  // The offset counts from the top, so the value is reversed: with travel 80, value 0.25 lies 60
  // down, value 1 at 0.
  const int offset = static_cast<int>(travel * (1.0 - value));
  return IBounds(b.left, b.top + offset, b.left + w, b.top + offset + h);
}

void IFaderControl_New::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  const double travel = Travel();
  // The travel divides below, so a track without any leaves the value alone; a drag without
  // movement sends nothing.
  if ((dx == 0 && dy == 0) || travel <= 0.0) return;
  const double g = ModifiedGearing(1.0, keys);
  // With travel 80 and a gearing of 1, moving 8 pixels right adds 0.1 to a horizontal fader, and 8
  // pixels down takes 0.1 from a vertical one.
  if (horizontal)
    value += dx / travel / g;
  else
    value -= dy / travel / g;
  RefreshValue(true);
}

bool IFaderControl_New::Paint(IGraphics* graphics) {
  graphics->PaintImageFrame(handleImage, HandleBounds(), 1, &blend);
  return true;
}

bool IFaderControl_New::HitTest(int x, int y) const {
  return handleOnly ? IsOnHandle(x, y) : IControl::HitTest(x, y);
}

bool IFaderControl_New::IsOnHandle(int x, int y) const { return HandleBounds().Contains(x, y); }

// Puts the handle's middle at the point, where a drag only moves it by a distance. With a track of
// 100 and a handle of 20, a point 50 from the left gives (50 - 10) / 80 = 0.5.
void IFaderControl_New::JumpToPoint(int x, int y) {
  const double travel = Travel();
  if (travel <= 0.0) return;
  if (horizontal)
    value = (x - drawBounds.left - handleSize / 2) / travel;
  else
    value = 1.0 - (y - drawBounds.top - handleSize / 2) / travel;
  RefreshValue(true);
}
