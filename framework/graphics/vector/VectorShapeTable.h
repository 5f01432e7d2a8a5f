#pragma once
// The numbered shapes of a product's editor: made once at start-up, rescaled with the GUI and
// freed when the editor is rebuilt. The table owns its shapes and must outlive the controls
// that point at them.
#include "framework/core/PointerList.h"
#include "framework/graphics/vector/VectorShape.h"

class VectorShapeTable {
 public:
  static constexpr int kShapeCount = 110;

  VectorShapeTable() noexcept = default;
  ~VectorShapeTable() { FreeAllItems(); }
  VectorShapeTable(const VectorShapeTable&) = delete;
  VectorShapeTable& operator=(const VectorShapeTable&) = delete;

  // Appends kShapeCount empty shapes; false when memory runs out.
  bool Preallocate() noexcept;
  VectorShape* GetItem(int index) const noexcept { return mShapes.At<VectorShape>(index); }
  int Count() const noexcept { return mShapes.Count(); }
  void ScaleAllItems(double sx, double sy) noexcept;
  void FreeAllItems() noexcept { mShapes.DeleteAll<VectorShape>(); }

 private:
  PointerList mShapes;
};
