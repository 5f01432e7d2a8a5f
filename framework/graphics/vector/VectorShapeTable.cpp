/*
 * Fills the table with default-made shapes and hands one pair of scale factors to every shape it
 * holds.
 */
#include "framework/graphics/vector/VectorShapeTable.h"

#include <new>

bool VectorShapeTable::Preallocate() noexcept {
  for (int i = 0; i < kShapeCount; ++i) {
    VectorShape* shape = new (std::nothrow) VectorShape;
    // A shape the list did not take still belongs to this loop and is deleted here; those appended
    // earlier stay in the table.
    if (!shape || !mShapes.Append(shape)) {
      delete shape;
      return false;
    }
  }
  return true;
}

void VectorShapeTable::ScaleAllItems(double sx, double sy) noexcept {
  for (int i = 0; i < Count(); ++i) GetItem(i)->SetScale(sx, sy);
}
