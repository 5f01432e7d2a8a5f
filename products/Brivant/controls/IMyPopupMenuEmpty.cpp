/*
 * Turns a press or a wheel step into a parameter value, using a menu filled at construction. Both
 * handlers take the current entry from the parameter, not from the control's value, then mark a
 * pending change and refresh.
 */
#include "products/Brivant/controls/IMyPopupMenuEmpty.h"

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IResizeLayout.h"
#include "framework/graphics/menus/SelectorMenu.h"
#include "products/Brivant/controls/SelectorValue.h"

IMyPopupMenuEmpty::IMyPopupMenuEmpty(IFxBase* plug, const IBounds& bounds, int paramIndex, bool rightClickOnly)
    : IControl(plug, IResizeLayout::FromBounds(bounds), paramIndex), rightClickOnly(rightClickOnly) {
  itemCount = BuildSelectorMenu(plug, paramIndex, menu);
}

void IMyPopupMenuEmpty::ShowMenu() {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  // With fewer than two entries there is nothing to choose, so no menu opens.
  if (!graphics || itemCount < 2) return;
  const int k = RunSelectorMenu(*graphics, menu, CurrentSelectorEntry(plug, paramIndex), drawBounds);
  // A negative result means no entry was chosen and leaves the value as it was.
  if (k >= 0) value = SelectorEntryValue(k, itemCount);
}

void IMyPopupMenuEmpty::HandlePress(int, int, const IMouseKeys& keys) {
  if (!rightClickOnly || keys.R || (keys.L && keys.S)) ShowMenu();
  // The value goes to the plug-in whether it changed or not.
  pendingChange = true;
  RefreshValue(true);
  if (plug && plug->editor) plug->editor->mouseDown = false;
}

void IMyPopupMenuEmpty::HandleWheel(int, int, const IMouseKeys&, int delta) {
  if (itemCount < 2) return;
  value = SelectorWheelValue(CurrentSelectorEntry(plug, paramIndex), delta, itemCount);
  pendingChange = true;
  RefreshValue(true);
}
