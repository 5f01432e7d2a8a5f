/*
 * Draws the face of a file selector and leaves the dialog and its notifications to
 * IFileSelectorBase, whose state it reads at each paint.
 */
#include "framework/graphics/vector/IFileSelectorControl_SVG.h"

#include "framework/graphics/vector/VectorControlText.h"

IFileSelectorControl_SVG::IFileSelectorControl_SVG(IFxBase* plug, const IBounds& bounds, int32_t notifyAfter,
                                                   VectorShape* shape, int32_t dialogMode, const char* folder,
                                                   const char* extension)
    : IFileSelectorBase(plug, VectorControlLayout(bounds), notifyAfter, kNoNotification, dialogMode, folder, extension),
      shape(shape) {}

bool IFileSelectorControl_SVG::Paint(IGraphics* graphics) {
  // Without a shape nothing is drawn, and Paint still returns true.
  if (shape) shape->Paint(graphics, drawBounds, state == kDialogOpen ? 1 : 0);
  return true;
}
