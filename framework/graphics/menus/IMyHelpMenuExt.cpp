/*
 * Builds the help menu, shows it and carries out the choice. A press leads through OpenHelpMenu to
 * RunMenu, which calls Build, waits for the popup and sends a product setting to Choose. The entry
 * table is filled by the constructors and lasts as long as the control; the items and entry
 * positions are made anew for each popup. RunMenu relies on those positions to find the chosen
 * entry.
 */
#include "framework/graphics/menus/IMyHelpMenuExt.h"

#include <algorithm>

#include "framework/core/IFxBase.h"
#include "framework/core/IParamValue.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/MenuSetting.h"

IMyHelpMenuExt::IMyHelpMenuExt(IFxBase* plug, const IBounds& bounds, const char* manualAddress,
                               const char* versionAddress, int tooltipIndex)
    : IControl(plug, bounds, -1) {
  Setup(manualAddress, versionAddress, tooltipIndex);
}

IMyHelpMenuExt::IMyHelpMenuExt(IFxBase* plug, const IResizeLayout& layout, const char* manualAddress,
                               const char* versionAddress, int tooltipIndex)
    : IControl(plug, layout, -1) {
  Setup(manualAddress, versionAddress, tooltipIndex);
}

void IMyHelpMenuExt::Setup(const char* manual, const char* version, int tooltip) {
  manualAddress.Set(manual);
  versionAddress.Set(version);
  tooltipIndex = tooltip;
  // This is the date on which this source file was compiled.
  buildDate.Set(__DATE__);
  // Added even for a negative index, when Build leaves it out, so the tooltip entry is always
  // entry 0 and derived classes continue from 1.
  AddEntry("Enable Tooltips", kToggle, tooltipIndex);
}

// Keeps the text pointer without copying, so the text must live as long as the control; literals
// do. Entries beyond kMaxEntries are dropped silently.
void IMyHelpMenuExt::AddEntry(const char* text, EntryKind kind, int paramIndex, bool always) noexcept {
  if (mEntryCount >= kMaxEntries) return;
  Entry& entry = mEntries[mEntryCount++];
  entry.text = text;
  entry.kind = kind;
  entry.paramIndex = paramIndex;
  entry.always = always;
}

int IMyHelpMenuExt::EntryPosition(int entry) const noexcept {
  return entry >= 0 && entry < mEntryCount ? mEntries[entry].position : -2;
}

bool IMyHelpMenuExt::Paint(IGraphics*) { return true; }

void IMyHelpMenuExt::HandlePress(int, int, const IMouseKeys&) {
  // The popup takes the mouse before the button comes up.
  if (plug && plug->editor) plug->editor->mouseDown = false;
  OpenHelpMenu();
}

void IMyHelpMenuExt::OpenHelpMenu() { RunMenu(aboutForm); }

void IMyHelpMenuExt::OpenHelpMenuStandalone() {
  // Changes a copy, so later calls of OpenHelpMenu keep the stored form.
  IAboutTextForm form = aboutForm;
  form.sampleRateLine = false;
  RunMenu(form);
}

// The submenu is part of the entry and is used again for each popup, so it is emptied first. Item
// i stands for value i, and the parameter's value, cut to an integer, picks the checked one.
void IMyHelpMenuExt::FillSubmenu(Entry& entry) noexcept {
  entry.submenu.DeleteItems();
  const IParamValue* param = plug->ParameterAt(entry.paramIndex);
  if (!param) return;
  for (int i = 0, n = param->ValueTextCount(); i < n; ++i) entry.submenu.AddItem(param->ValueTextFor(i));
  entry.submenu.CheckOnly(static_cast<int>(param->value));
}

// Positions follow from the order of the calls: the fixed items take 0 to 4, the first offered
// entry has its separator at 5 and its item at 6, the next has 7 and 8. Changing the fixed items
// means changing the position constants too.
void IMyHelpMenuExt::Build() {
  menu.DeleteItems();
  menu.AddItem("Info", -1, IMenuItem::kDisabled);
  menu.AddSeparator();
  menu.AddItem("About ...");
  menu.AddItem("Open Manual ...");
  menu.AddItem("Check Version ...");
  for (int i = 0; i < mEntryCount; ++i) {
    Entry& entry = mEntries[i];
    // Stays -2 for an entry left out, which keeps a position from an earlier menu from matching.
    entry.position = -2;
    if (entry.paramIndex < 0 && !entry.always) continue;
    menu.AddSeparator();
    if (entry.kind == kSubmenu) {
      FillSubmenu(entry);
      menu.AddSubmenuItem(entry.text, &entry.submenu);
    } else {
      menu.AddItem(entry.text);
    }
    entry.position = menu.ItemCount() - 1;
    const IParamValue* param = plug->ParameterAt(entry.paramIndex);
    if (entry.kind == kToggle && param) menu.SetItemChecked(entry.position, static_cast<int>(param->value) == 1);
  }
}

void IMyHelpMenuExt::RunMenu(const IAboutTextForm& form) {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics) return;
  Build();
  IMenuList* chosen = graphics->ShowPopupMenu(&menu, drawBounds);
  if (!chosen) return;
  const int position = chosen->GetChosenIndex();
  // The popup returns the list in which the choice was made, so the address of a submenu
  // identifies its entry, and the position counts within that submenu.
  if (chosen != &menu) {
    for (int i = 0; i < mEntryCount; ++i)
      if (chosen == &mEntries[i].submenu) return Choose(mEntries[i], position);
    return;
  }
  switch (position) {
    case kAboutPosition: {
      HeapString text;
      MakeAboutText(plug, buildDate.Get(), form, &text);
      graphics->ShowMessageBox(text.Get(), "About", 0);
      return;
    }
    case kManualPosition:
      graphics->OpenUrl(manualAddress.Get());
      return;
    case kVersionPosition:
      graphics->OpenUrl(versionAddress.Get());
      return;
    default:
      // The title and the separators match no entry, so choosing them does nothing.
      for (int i = 0; i < mEntryCount; ++i)
        if (mEntries[i].position == position) return Choose(mEntries[i], position);
  }
}

// The position matters for submenus only, where it is the index of the value text; toggles and
// commands go by the entry alone.
void IMyHelpMenuExt::Choose(Entry& entry, int position) {
  const IParamValue* param = plug->ParameterAt(entry.paramIndex);
  switch (entry.kind) {
    case kToggle: {
      if (!param) return;
      const double next = static_cast<int>(param->LoadValue()) == 1 ? 0.0 : 1.0;
      if (togglesToHost) return EnterMenuSetting(plug, entry.paramIndex, next);
      {
        // The block ends the lock before the plug-in's change runs, so that call is made without
        // this lock held.
        IScopedLock lock(&plug->instanceLock);
        plug->ParameterAt(entry.paramIndex)->SetFromNormalized(param->PlainToNormalized(next));
      }
      plug->ApplyParameterChange(entry.paramIndex);
      // The control display is updated here because this path does not go through the host.
      if (plug->editor) plug->editor->ReceiveParameterValue(entry.paramIndex, param->GetNormalized(), true);
      return;
    }
    case kCommand:
      plug->ApplyParameterChange(entry.paramIndex);
      return;
    case kSubmenu:
      if (param)
        EnterMenuSetting(plug, entry.paramIndex, std::clamp(static_cast<double>(position), param->minimum, param->maximum));
      return;
  }
}
