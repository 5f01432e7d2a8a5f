/*
 * Builds the elements of a layer and owns them. The adding calls allocate an element, fill it in
 * and pass it to AddElement, the one place that appends, so the order of the calls fixes which
 * state each element stands for.
 */
#include "framework/graphics/vector/VectorShapeList.h"

#include <new>
#include <utility>

int VectorShapeList::AddElement(VectorShapeStyle* element) noexcept {
  if (!element) return -1;
  if (!mElements.Append(element)) {
    // Ownership has already passed to the list, so a failed append must free the element here.
    delete element;
    return -1;
  }
  return mElements.Count() - 1;
}

int VectorShapeList::AddDefaultShape() noexcept { return AddElement(new (std::nothrow) VectorShapeStyle); }

int VectorShapeList::AddShape(const IArgbColour& fill, int radius, bool outline, const IArgbColour& outlineColour,
                              int lineWidth, bool shadow, const IArgbColour& shadowColour, int shadowX,
                              int shadowY) noexcept {
  VectorShapeStyle* e = new (std::nothrow) VectorShapeStyle;
  if (!e) return -1;
  e->kind = VectorShapeStyle::kRoundedRectangle;
  e->fillColour = fill;
  e->cornerRadius = radius;
  e->outline = outline;
  e->outlineColour = outlineColour;
  // Zeroed when switched off, because Margin and SurfaceBox read the width and offsets without
  // looking at the flags.
  e->lineWidth = outline ? lineWidth : 0;
  e->shadow = shadow;
  e->shadowColour = shadowColour;
  e->shadowX = shadow ? shadowX : 0;
  e->shadowY = shadow ? shadowY : 0;
  return AddElement(e);
}

int VectorShapeList::AddTextShape(HeapString text, const IArgbColour& colour, int size, int style, int align) noexcept {
  VectorShapeStyle* e = new (std::nothrow) VectorShapeStyle;
  if (!e) return -1;
  e->InitText(std::move(text), colour, size, style, align);
  return AddElement(e);
}

void VectorShapeList::ScaleAll(double sx, double sy) noexcept {
  for (int i = 0; i < Count(); ++i) At(i)->SetScale(sx, sy);
}
