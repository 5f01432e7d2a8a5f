#include "framework/graphics/menus/IAnalyzerMenu.h"

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/graphics/core/IGraphics.h"

IAnalyzerMenu::IAnalyzerMenu(IFxBase* plug, int x, int y, const ISkinImage& image)
    : IBitmapControlExt(plug, x, y, image, 0) {}

IAnalyzerMenu::~IAnalyzerMenu() { entries.DeleteAll<IAnalyzerMenuEntry>(); }

bool IAnalyzerMenu::AddEntry(const char* text, int index, bool submenu, bool command, int kind, IMenuList* opens) {
  const IMenuItem* item = !text ? mainMenu.AddSeparator()
                          : opens ? mainMenu.AddSubmenuItem(text, opens)
                                  : mainMenu.AddItem(text);
  if (!item) return false;
  auto* entry = new IAnalyzerMenuEntry;
  entry->text.Set(text);
  entry->index = index;
  entry->submenu = submenu;
  entry->command = command;
  entry->kind = kind;
  if (entries.Append(entry)) return true;
  // Only the last item can lack its record; choosing it does nothing.
  delete entry;
  return false;
}

bool IAnalyzerMenu::AddToggle(const char* text, int paramIndex) {
  return AddEntry(text ? text : "", paramIndex, false, false, IAnalyzerMenuEntry::kNoCommand, nullptr);
}

bool IAnalyzerMenu::AddSeparator() { return AddEntry(nullptr, -1, false, false, IAnalyzerMenuEntry::kNoCommand, nullptr); }

bool IAnalyzerMenu::AddSubmenu(const char* text, int slot, int paramIndex) {
  if (slot < 0 || slot >= kSubmenuCount) return false;
  IMenuList& submenu = submenus[slot];
  submenuParams[slot] = paramIndex;
  submenu.DeleteItems();
  if (const IParamValue* param = plug ? plug->ParameterAt(paramIndex) : nullptr)
    for (int i = 0, n = param->ValueTextCount(); i < n; ++i) submenu.AddItem(param->ValueTextFor(i));
  return AddEntry(text ? text : "", paramIndex, true, false, IAnalyzerMenuEntry::kNoCommand, &submenu);
}

bool IAnalyzerMenu::AddCommand(const char* text, int commandCode, int kind) {
  return AddEntry(text ? text : "", commandCode, false, true, kind, nullptr);
}

int IAnalyzerMenu::ParameterValue(int paramIndex) const noexcept {
  const IParamValue* param = plug ? plug->ParameterAt(paramIndex) : nullptr;
  return param ? static_cast<int>(param->value) : -1;
}

void IAnalyzerMenu::MarkCurrentValues() {
  for (int i = 0; i < mainMenu.ItemCount(); ++i) {
    const IAnalyzerMenuEntry* entry = entries.At<IAnalyzerMenuEntry>(i);
    if (entry && entry->index >= 0 && !entry->command) mainMenu.SetItemChecked(i, ParameterValue(entry->index) == 1);
  }
  for (int j = 0; j < kSubmenuCount; ++j)
    if (submenuParams[j] >= 0) submenus[j].CheckOnly(ParameterValue(submenuParams[j]));
}

void IAnalyzerMenu::HandlePress(int, int, const IMouseKeys&) {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics) return;
  MarkCurrentValues();
  menuOpen = 1;
  IMenuList* chosen = graphics->ShowPopupMenu(&mainMenu, drawBounds);
  menuOpen = 0;
  graphics->mouseDown = true;  // until the next button release
  Carry(graphics, chosen);
}

void IAnalyzerMenu::Carry(IGraphics* graphics, IMenuList* chosen) {
  for (int j = 0; j < kSubmenuCount; ++j)
    if (chosen == &submenus[j]) {
      graphics->EnterParameterValue(submenuParams[j], submenus[j].GetChosenIndex(), false);
      return;
    }
  if (chosen != &mainMenu) return;
  const int k = mainMenu.GetChosenIndex();
  const IMenuItem* item = mainMenu.ItemAt(k);
  const IAnalyzerMenuEntry* entry = entries.At<IAnalyzerMenuEntry>(k);
  if (k < 0 || !item || !entry || item->IsSeparator()) return;
  if (!entry->command) {
    graphics->EnterParameterValue(entry->index, item->IsChecked() ? 0.0 : 1.0, false);
    return;
  }
  switch (entry->kind) {
    case IAnalyzerMenuEntry::kOpenThenReport:
      graphics->ShowFileDialog(&loadFileName, 0, &loadFolder, loadExtensions.Get());
      break;
    case IAnalyzerMenuEntry::kSaveThenReport:
      graphics->ShowFileDialog(&saveFileName, 1, &saveFolder, saveExtensions.Get());
      break;
    case IAnalyzerMenuEntry::kReport:
      break;
    default:
      return;
  }
  plug->ApplyParameterChange(entry->index);
}

bool IAnalyzerMenu::Paint(IGraphics* graphics) {
  return graphics->PaintImageFrame(image, drawBounds, menuOpen ? 2 : 1, &blend);
}
