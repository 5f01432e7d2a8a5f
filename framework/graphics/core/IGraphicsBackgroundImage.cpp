/*
 * Loads the image resource as a single frame through the image cache for a background control.
 */
#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/core/IGraphics.h"

void IGraphics::AddBackgroundImage(int resourceId, const char* name) {
  InsertBackground(new IBitmapControl(plug, 0, 0, LoadSkinImageCached(resourceId, name, 1), 1));
}
