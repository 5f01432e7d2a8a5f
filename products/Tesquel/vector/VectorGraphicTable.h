#pragma once
// The numbered vector graphics of an editor, made once with the plug-in object and kept for its
// life: the editor may close, reopen and rescale without rebuilding them. Controls address a
// graphic by its index and never own it.
#include "products/Tesquel/vector/VectorGraphic.h"

class VectorGraphicTable {
 public:
  VectorGraphicTable() noexcept = default;
  ~VectorGraphicTable() { graphics.DeleteAll<VectorGraphic>(); }
  VectorGraphicTable(const VectorGraphicTable&) = delete;
  VectorGraphicTable& operator=(const VectorGraphicTable&) = delete;

  // Appends count empty graphics; false when memory runs out.
  bool Preallocate(int count) noexcept;
  VectorGraphic* GetItem(int index) const noexcept { return graphics.At<VectorGraphic>(index); }
  int Count() const noexcept { return graphics.Count(); }

  void SetScale(double sx, double sy) noexcept;
  void SetEffectsEnabled(bool on) noexcept;
  void SetShadowBlurEnabled(bool on) noexcept;
  void SetSurfaceCaching(bool on) noexcept;

 private:
  PointerList graphics;  // of VectorGraphic, owned
};
