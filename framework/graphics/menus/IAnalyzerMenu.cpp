/*
 * Runs a settings menu whose main list and entry records are kept index for index, so that a
 * chosen position gives both the visible item and what it stands for. A press copies the current
 * parameter values into the check marks, shows the menu, and passes the list it returns to Carry,
 * which sets a parameter or reports a command. Carry toggles from those check marks, so they must
 * be refreshed before the menu opens.
 */
#include "framework/graphics/menus/IAnalyzerMenu.h"

#include <algorithm>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/IHeldChoice.h"
#include "framework/graphics/menus/MenuSetting.h"

AnalyzerMenuItem::AnalyzerMenuItem(const char* text, int32_t code, uint8_t kind, uint8_t isCommand,
                                   int32_t dialogSlot)
    : code(code), kind(kind), isCommand(isCommand), dialogSlot(dialogSlot) {
  this->text.Set(text ? text : "");
}

IAnalyzerMenu::IAnalyzerMenu(IFxBase* plug, int x, int y, const ISkinImage& image)
    : IBitmapControlExt(plug, x, y, image, 0) {}

IAnalyzerMenu::~IAnalyzerMenu() { entries.DeleteAll<AnalyzerMenuItem>(); }

// Takes ownership of entry: it ends up in entries, or is deleted here on failure.
bool IAnalyzerMenu::AddEntry(AnalyzerMenuItem* entry, IMenuList* opens) {
  const char* text = entry->text.Get();
  const IMenuItem* item = entry->code < 0 && !entry->isCommand ? mainMenu.AddSeparator()
                          : opens                              ? mainMenu.AddSubmenuItem(text, opens)
                                                               : mainMenu.AddItem(text);
  if (item && entries.Append(entry)) return true;
  // Only the last item can lack its record; choosing it does nothing.
  delete entry;
  return false;
}

bool IAnalyzerMenu::AddMenuItem(const char* text, int code, int kind, int dialogSlot) {
  int slot = -1;
  // The slot cannot be computed from the kind, because kCommand lies between the first and second
  // submenu kinds.
  switch (kind) {
    case kToggle:
      return AddEntry(new AnalyzerMenuItem(text, code, 0, 0, AnalyzerMenuItem::kNotACommand), nullptr);
    case kCommand:
      if (code < 0) return false;
      return AddEntry(new AnalyzerMenuItem(text, code, 0, 1, dialogSlot), nullptr);
    case kFirstSubmenu: slot = 0; break;
    case kSecondSubmenu: slot = 1; break;
    case kThirdSubmenu: slot = 2; break;
    case kFourthSubmenu: slot = 3; break;
    default: return false;
  }
  if (submenuParams[slot] >= 0) return false;
  IMenuList& submenu = submenus[slot];
  // An earlier attempt may have filled this submenu and then failed in AddEntry, so it is emptied
  // to avoid listing the texts twice.
  submenu.DeleteItems();
  // An item's position serves as the parameter's value in MarkCurrentValues and Carry, so the
  // texts must be added in index order with none left out.
  if (const IParamValue* param = plug ? plug->ParameterAt(code) : nullptr)
    for (int i = 0, n = param->ValueTextCount(); i < n; ++i) submenu.AddItem(param->ValueTextFor(i));
  if (!AddEntry(new AnalyzerMenuItem(text, code, 1, 0, AnalyzerMenuItem::kNotACommand), &submenu)) return false;
  // Bound only once the entry is in place, so a failed attempt leaves the slot free.
  submenuParams[slot] = code;
  return true;
}

void IAnalyzerMenu::SetLoadReferenceFolder(const char* folder) {
  loadFolder.Set(folder);
  loadExtensions.Set("ref wav aiff");
}

void IAnalyzerMenu::SetSaveReferenceFolder(const char* folder) {
  saveFolder.Set(folder);
  saveExtensions.Set("ref");
}

int IAnalyzerMenu::ParameterValue(int paramIndex) const noexcept {
  const IParamValue* param = plug ? plug->ParameterAt(paramIndex) : nullptr;
  // The value is truncated to an int. The -1 for a missing parameter never equals the 1 that
  // checks a toggle.
  return param ? static_cast<int>(param->value) : -1;
}

void IAnalyzerMenu::MarkCurrentValues() {
  for (int i = 0; i < mainMenu.ItemCount(); ++i) {
    const AnalyzerMenuItem* entry = entries.At<AnalyzerMenuItem>(i);
    // Leaves only toggles: separators have a negative code, commands are flagged, and submenu
    // entries have kind 1.
    if (entry && entry->code >= 0 && !entry->isCommand && !entry->kind)
      mainMenu.SetItemChecked(i, ParameterValue(entry->code) == 1);
  }
  for (int j = 0; j < kSubmenuCount; ++j)
    if (submenuParams[j] >= 0) submenus[j].CheckOnly(ParameterValue(submenuParams[j]));
}

void IAnalyzerMenu::HandlePress(int, int, const IMouseKeys&) {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics) return;
  MarkCurrentValues();
  // Paint reads this flag, so it is raised just for the time ShowPopupMenu runs.
  menuOpen = 1;
  IMenuList* chosen = graphics->ShowPopupMenu(&mainMenu, drawBounds);
  menuOpen = 0;
  // Lives until the end of the press, so all that Carry sets or reports happens while it exists.
  const IHeldChoice held(graphics);
  Carry(graphics, chosen);
}

void IAnalyzerMenu::Carry(IGraphics* graphics, IMenuList* chosen) {
  // The chosen list is recognised by its address. A null result matches neither a submenu nor the
  // main menu, so nothing is done.
  for (int j = 0; j < kSubmenuCount; ++j)
    if (chosen == &submenus[j]) {
      // The chosen index becomes the value, kept within the parameter's range: in a range of 0 to
      // 3, index 2 sets 2.0.
      const IParamValue* param = plug->ParameterAt(submenuParams[j]);
      if (param)
        EnterMenuSetting(plug, submenuParams[j],
                         std::clamp(double(submenus[j].GetChosenIndex()), param->minimum, param->maximum));
      return;
    }
  if (chosen != &mainMenu) return;
  const int k = mainMenu.GetChosenIndex();
  const IMenuItem* item = mainMenu.ItemAt(k);
  const AnalyzerMenuItem* entry = entries.At<AnalyzerMenuItem>(k);
  if (k < 0 || !item || !entry || item->IsSeparator()) return;
  if (!entry->isCommand) {
    // A checked item sets 0 and an unchecked one sets 1. An entry that opens a submenu sets
    // nothing itself.
    if (!entry->kind) EnterMenuSetting(plug, entry->code, item->IsChecked() ? 0.0 : 1.0);
    return;
  }
  // The dialog runs before the code is reported, because the plug-in may read the file name while
  // it handles the command.
  switch (entry->dialogSlot) {
    case AnalyzerMenuItem::kOpenDialog:
      graphics->ShowFileDialog(&loadFileName, 0, &loadFolder, loadExtensions.Get());
      break;
    case AnalyzerMenuItem::kSaveDialog:
      graphics->ShowFileDialog(&saveFileName, 1, &saveFolder, saveExtensions.Get());
      break;
    case AnalyzerMenuItem::kNoDialog:
      break;
    // A dialog slot outside the three above, the default kNotACommand included, leaves without
    // reporting; a command with no dialog has to be added with kNoDialog.
    default:
      return;
  }
  plug->ApplyParameterChange(entry->code);
}

bool IAnalyzerMenu::Paint(IGraphics* graphics) {
  return graphics->PaintImageFrame(image, drawBounds, menuOpen ? 2 : 1, &blend);
}
