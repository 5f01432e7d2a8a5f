#pragma once
// The band filter-type selector: its menu, rebuilt on every opening, has a separator between the
// analog-style types (the first nine) and the digital-style ones that follow. The wheel steps
// one type; with the draw flag off it draws nothing and only opens its menu.
#include "framework/graphics/menus/IMyPopupMenu.h"

class IMyPopupMenuFilterTypes : public IMyPopupMenu {
 public:
  static constexpr int kAnalogTypes = 9;

  IMyPopupMenuFilterTypes(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, bool draw = true);

 protected:
  void RebuildMenu() override;
  int ItemOfEntry(int k) const override;
  int EntryOfItem(int i) const override;

 private:
  bool Separated() const noexcept { return entryCount > kAnalogTypes; }
};
