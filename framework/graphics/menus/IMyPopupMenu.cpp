/*
 * Lets the user pick a parameter's value from a popup menu or step through the values with the
 * wheel. Both ways start from the entry the parameter holds now, turn the new entry into the
 * control's value with SelectorEntryValue and send it through RefreshValue. The entry count must
 * match the parameter's value texts for that conversion to fit.
 */
#include "framework/graphics/menus/IMyPopupMenu.h"

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"
#include "framework/graphics/menus/SelectorMenu.h"

// Sets up the control but leaves the menu empty, for a caller that fills it in its own way; the
// other constructor builds on this one.
IMyPopupMenu::IMyPopupMenu(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, bool showImage,
                           bool menuLook, bool leftButtonOnly, EmptyMenu)
    : IBitmapControlExt(plug, x, y, paramIndex, image, 0),
      selectorParamIndex(paramIndex),
      showImage(showImage),
      menuLook(menuLook),
      leftButtonOnly(leftButtonOnly) {}

IMyPopupMenu::IMyPopupMenu(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, bool showImage,
                           bool menuLook, bool leftButtonOnly)
    : IMyPopupMenu(plug, x, y, paramIndex, image, showImage, menuLook, leftButtonOnly, EmptyMenu()) {
  const IParamValue* param = Parameter();
  if (!param) return;
  entryCount = param->ValueTextCount();
  FillSelectorMenu(menu, *param, entryCount);
  menu.CheckOnly(CurrentEntry());
}

IParamValue* IMyPopupMenu::Parameter() const noexcept {
  return plug && selectorParamIndex >= 0 ? plug->ParameterAt(selectorParamIndex) : nullptr;
}

// Cuts the parameter's plain value to an integer entry index; -1 means there is no parameter.
int IMyPopupMenu::CurrentEntry() const noexcept {
  const IParamValue* param = Parameter();
  return param ? static_cast<int>(param->value) : -1;
}

// With leftButtonOnly, a press of another button skips the menu but still sends the current value.
void IMyPopupMenu::HandlePress(int, int, const IMouseKeys& keys) { ChooseAndSend(!leftButtonOnly || keys.L); }

void IMyPopupMenu::ChooseAndSend(bool showMenu) {
  if (showMenu) ShowSelectorMenu();
  // The value goes to the plug-in whether it changed or not.
  pendingChange = true;
  RefreshValue(true);
  if (plug && plug->editor) plug->editor->mouseDown = false;
}

void IMyPopupMenu::ShowSelectorMenu() {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics) return;
  RebuildMenu();
  // Set only while the popup runs, so that Paint can show the pressed frame.
  menuOpen = 1;
  // Menu items and entries are counted separately, so the current entry is mapped to an item on
  // the way in and the chosen item back to an entry on the way out.
  const int k = EntryOfItem(RunSelectorMenu(*graphics, menu, ItemOfEntry(CurrentEntry()), drawBounds));
  menuOpen = 0;
  // A negative entry means nothing was chosen, and the value stays.
  if (k >= 0) value = SelectorEntryValue(k, entryCount);
}

void IMyPopupMenu::HandleWheel(int, int, const IMouseKeys&, int delta) {
  const IParamValue* param = Parameter();
  if (!param) return;
  entryCount = param->ValueTextCount();
  // With fewer than two entries there is nowhere to step to.
  if (entryCount < 2) return;
  pendingChange = true;
  // A positive delta moves towards the first entry, and the ends do not wrap. With four entries
  // and entry 2 current, a delta of 1 gives 1, 3 gives -1 and then 0, and -5 gives 7 and then 3.
  int i = CurrentEntry() - delta;
  if (i < 0) i = 0;
  if (i > entryCount - 1) i = entryCount - 1;
  value = SelectorEntryValue(i, entryCount);
  RefreshValue(true);
}

bool IMyPopupMenu::Paint(IGraphics* graphics) {
  if (!showImage) return true;
  // The menu look uses two frames for closed and open; otherwise the frame follows the value.
  const int frame = menuLook ? (menuOpen ? 2 : 1) : FrameFromValue(image.frames, value);
  graphics->PaintImageFrame(image, drawBounds, frame, &blend);
  return true;
}
