/*
 * Fills a table with empty graphics and passes each drawing setting on to every graphic in it. A
 * setting reaches only the graphics present at the call, so Preallocate comes first.
 */
#include "products/Tesquel/vector/VectorGraphicTable.h"

#include <new>

// A failure part way keeps the graphics already appended, and a further call adds to them.
bool VectorGraphicTable::Preallocate(int count) noexcept {
  for (int i = 0; i < count; ++i) {
    auto* g = new (std::nothrow) VectorGraphic();
    if (!g) return false;
    if (!graphics.Append(g)) {
      // The list did not take the graphic, so nothing else would delete it.
      delete g;
      return false;
    }
  }
  return true;
}

void VectorGraphicTable::SetScale(double sx, double sy) noexcept {
  for (int i = 0; i < Count(); ++i) GetItem(i)->SetScale(sx, sy);
}

void VectorGraphicTable::SetEffectsEnabled(bool on) noexcept {
  for (int i = 0; i < Count(); ++i) GetItem(i)->SetEffectsEnabled(on);
}

void VectorGraphicTable::SetShadowBlurEnabled(bool on) noexcept {
  for (int i = 0; i < Count(); ++i) GetItem(i)->SetShadowBlurEnabled(on);
}

void VectorGraphicTable::SetSurfaceCaching(bool on) noexcept {
  for (int i = 0; i < Count(); ++i) GetItem(i)->SetSurfaceCaching(on);
}
