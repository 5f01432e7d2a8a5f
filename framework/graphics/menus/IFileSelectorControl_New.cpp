/*
 * Gives the shared file selector a two-frame button image. The press logic stays in the base
 * class, whose state picks the frame; this code adds the placement and the scaling.
 */
#include "framework/graphics/menus/IFileSelectorControl_New.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

IFileSelectorControl_New::IFileSelectorControl_New(IFxBase* plug, int x, int y, int32_t notifyAfter,
                                                   int32_t notifyBefore, const ISkinImage& image, const char* folder,
                                                   const char* extension)
    : IFileSelectorBase(plug, FrameBoundsAt(x, y, image), notifyAfter, notifyBefore, kSave, folder, extension),
      image(image),
      sourceImage(image) {}

void IFileSelectorControl_New::SetScale(double sx, double sy) {
  IControl::SetScale(sx, sy);
  // Resampling starts from the unscaled image each time, so repeated scale changes do not add up
  // losses.
  image = RescaleSkinImage(plug ? plug->editor : nullptr, sourceImage, sx, sy);
}

bool IFileSelectorControl_New::Paint(IGraphics* graphics) {
  // Frames count from 1, and the closed state looks like the idle one.
  graphics->PaintImageFrame(image, drawBounds, state == kDialogOpen ? 2 : 1, &blend);
  return true;
}
