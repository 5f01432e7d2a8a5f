/*
 * Fills and runs a selector's menu and converts between its positions and normalised values,
 * spacing the entries evenly from 0 to 1.
 */
#include "framework/graphics/menus/SelectorMenu.h"

#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IGraphics.h"

void FillSelectorMenu(IMenuList& menu, const IParamValue& param, int count) noexcept {
  for (int i = 0; i < count; ++i) menu.AddItem(param.ValueTextFor(i));
}

int RunSelectorMenu(IGraphics& graphics, IMenuList& menu, int current, const IBounds& bounds) {
  menu.CheckOnly(current);
  graphics.mouseDown = false;
  IMenuList* chosen = graphics.ShowPopupMenu(&menu, bounds);
  graphics.lastKeys.L = 1;
  graphics.mouseDown = true;
  if (chosen != &menu) return -1;
  const int k = menu.GetChosenIndex();
  menu.CheckOnly(k);
  return k;
}

// Entry 3 of 5 gives 3 / 4 = 0.75.
double SelectorEntryValue(int k, int count) noexcept { return count < 2 ? 0.0 : static_cast<double>(k) / (count - 1); }

double SelectorWheelValue(int current, int delta, int count) noexcept {
  int k = current - delta;
  // The lower limit comes last, so an empty list, whose upper limit is -1, still ends at 0.
  if (k > count - 1) k = count - 1;
  if (k < 0) k = 0;
  return SelectorEntryValue(k, count);
}
