/*
 * Lets the user choose one of a parameter's value texts from a menu or by the wheel. The entry
 * shown is read from the parameter; a choice goes into value first and reaches the parameter
 * through RefreshValue, or through SetParameterFromGUI in the GUI-scale selector.
 */
#include "framework/graphics/vector/IMyPopupMenu_SVG1.h"

#include <algorithm>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/SelectorMenu.h"
#include "framework/graphics/vector/VectorControlText.h"

IMyPopupMenu_SVG1::IMyPopupMenu_SVG1(IFxBase* plug, const IBounds& bounds, int paramIndex, VectorArt* shape)
    : IMyPopupMenu_SVG1(plug, VectorControlLayout(bounds), paramIndex, shape) {}

IMyPopupMenu_SVG1::IMyPopupMenu_SVG1(IFxBase* plug, const IResizeLayout& layout, int paramIndex, VectorArt* shape)
    : IControl(plug, layout, paramIndex, IBlendSpec(0, 1.0f)),
      shape(shape),
      param(plug ? plug->ParameterAt(paramIndex) : nullptr) {
  // Without a parameter the menu stays empty and entryCount stays 0.
  if (!param) return;
  entryCount = param->ValueTextCount();
  FillSelectorMenu(menu, *param, entryCount);
  menu.CheckOnly(CurrentEntry());
}

int IMyPopupMenu_SVG1::CurrentEntry() const noexcept { return param ? static_cast<int>(param->LoadValue()) : -1; }

bool IMyPopupMenu_SVG1::ShowMenu() {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics) return false;
  const int k = RunSelectorMenu(*graphics, menu, CurrentEntry(), drawBounds);
  // A negative result means nothing was chosen, and value keeps what it had.
  if (k < 0) return false;
  value = SelectorEntryValue(k, entryCount);
  return true;
}

void IMyPopupMenu_SVG1::HandlePress(int, int, const IMouseKeys&) {
  ShowMenu();
  needsRedraw = true;
  RefreshValue(true);
  if (plug && plug->editor) plug->editor->mouseDown = false;
}

void IMyPopupMenu_SVG1::HandleWheel(int, int, const IMouseKeys&, int delta) {
  // With 5 entries and entry 2 current, a delta of 1 gives entry 1 and a delta of -1 gives entry
  // 3. At the ends the entry stays at 0 or 4.
  const int k = std::max(0, CurrentEntry() - delta);
  value = SelectorEntryValue(std::min(entryCount - 1, k), entryCount);
  needsRedraw = true;
  RefreshValue(true);
}

bool IMyPopupMenu_SVG1::Paint(IGraphics* graphics) {
  if (!shape) return true;
  shape->Draw(graphics, drawBounds, 0, &blend);
  if (!param) return true;
  HeapString text;
  text.Set(param->ValueTextFor(CurrentEntry()), kMaxEntryText);
  shape->DrawLabel(graphics, *this, text.Get());
  return true;
}

IMyPopupMenuGUIScale_SVG1::IMyPopupMenuGUIScale_SVG1(IFxBase* plug, const IBounds& bounds, VectorArt* shape)
    : IMyPopupMenu_SVG1(plug, bounds, 0, shape) {}

void IMyPopupMenuGUIScale_SVG1::HandlePress(int, int, const IMouseKeys&) {
  const bool chosen = ShowMenu();
  needsRedraw = true;
  IFxBase* const fx = plug;
  // Cleared before the scale is set, because the editor holding this flag may be replaced by that
  // call.
  if (fx && fx->editor) fx->editor->mouseDown = false;
  // The plug-in rebuilds the editor for the new scale: nothing of the control is touched after.
  if (chosen && fx) fx->SetParameterFromGUI(0, value);
}
