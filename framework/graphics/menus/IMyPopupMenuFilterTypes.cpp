/*
 * Builds the filter-type menu with a separator before entry 9 and converts between entry numbers
 * and menu positions, which differ by one after that line.
 */
#include "framework/graphics/menus/IMyPopupMenuFilterTypes.h"

#include "framework/core/IParamValue.h"

IMyPopupMenuFilterTypes::IMyPopupMenuFilterTypes(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image,
                                                 bool draw)
    : IMyPopupMenu(plug, x, y, paramIndex, image, draw, false, false, EmptyMenu()) {
  // Counted here already, as Separated() and both conversions depend on entryCount before any
  // rebuild.
  const IParamValue* param = Parameter();
  entryCount = param ? param->ValueTextCount() : 0;
}

void IMyPopupMenuFilterTypes::RebuildMenu() {
  menu.DeleteItems();
  const IParamValue* param = Parameter();
  entryCount = param ? param->ValueTextCount() : 0;
  for (int i = 0; i < entryCount; ++i) {
    if (i == kAnalogTypes) menu.AddSeparator();
    menu.AddItem(param->ValueTextFor(i));
  }
}

// With twelve entries, entry 8 is item 8 but entry 9 is item 10.
int IMyPopupMenuFilterTypes::ItemOfEntry(int k) const { return Separated() && k >= kAnalogTypes ? k + 1 : k; }

// The inverse: item 10 gives entry 9, and the separator, item 9, gives -1.
int IMyPopupMenuFilterTypes::EntryOfItem(int i) const {
  if (!Separated() || i < kAnalogTypes) return i;
  return i == kAnalogTypes ? -1 : i - 1;
}
