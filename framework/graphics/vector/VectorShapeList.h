#pragma once
// A layer of a vector shape: one element per control state (element i is the look in state i).
// The layer owns its elements.
#include <cstdint>

#include "framework/core/PointerList.h"
#include "framework/graphics/vector/VectorShapeStyle.h"

class VectorShapeList {
 public:
  VectorShapeList() noexcept = default;
  ~VectorShapeList() { FreeAll(); }
  VectorShapeList(const VectorShapeList&) = delete;
  VectorShapeList& operator=(const VectorShapeList&) = delete;

  // Each adding call returns the new element's index, -1 when the list cannot grow.
  int AddDefaultShape() noexcept;
  // A rounded rectangle; the line width counts only with the outline, the offsets only with the
  // shadow.
  int AddShape(const IArgbColour& fill, int radius, bool outline, const IArgbColour& outlineColour, int lineWidth,
               bool shadow, const IArgbColour& shadowColour, int shadowX, int shadowY) noexcept;
  int AddTextShape(HeapString text, const IArgbColour& colour, int size, int style, int align) noexcept;
  // Takes an element the caller made (a plain rectangle, say); it is deleted when it cannot be added.
  int AddElement(VectorShapeStyle* element) noexcept;

  void ScaleAll(double sx, double sy) noexcept;
  void FreeAll() noexcept { mElements.DeleteAll<VectorShapeStyle>(); }

  int Count() const noexcept { return mElements.Count(); }
  VectorShapeStyle* At(int index) const noexcept { return mElements.At<VectorShapeStyle>(index); }

  bool drawn = true;  // a layer without it is skipped when painting

 private:
  PointerList mElements;
};
