/*
 * Turns presses on three areas of a preset control into a menu or a step through the program
 * slots. Both routes end in SelectPresetSlot, which copies the wanted slot into slot 0 and then
 * has slot 0 read back. File loading and the reset to default also work on slot 0, but clear
 * lastChosen, since the settings then match no listed slot. lastChosen is the state the routes
 * share: it places the check mark in the menu and is the point from which the previous and next
 * buttons count.
 */
#include "framework/graphics/menus/IPresetMenuBase.h"

#include "framework/core/IFxBase.h"
#include "framework/core/PresetFileLoad.h"
#include "framework/core/PresetRecord.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IMenuList.h"
#include "framework/graphics/menus/PresetMenuModel.h"

IPresetMenuBase::IPresetMenuBase(IFxBase* plug, const IBounds& bounds, int32_t saveCode, int32_t saveDefaultCode,
                                 int32_t randomizeCode, int32_t factoryCount, const char* folder,
                                 const char* loadList, const char* saveList, int32_t maxNameLength,
                                 const PresetRecord* defaultPreset, int blendMode)
    : IControl(plug, bounds, -1, IBlendSpec(blendMode, 1.0f)),
      factoryCount(factoryCount),
      saveCode(saveCode),
      saveDefaultCode(saveDefaultCode),
      randomizeCode(randomizeCode),
      userFolder(folder),
      loadExtensions(loadList),
      saveExtensions(saveList),
      maxNameLength(maxNameLength),
      defaultPreset(defaultPreset) {}

bool IPresetMenuBase::PaintPresetName(IGraphics* graphics, IFontStyle* style, const IBounds& bounds) {
  // The name is fetched at each painting, so a renamed or newly loaded preset needs no more than a
  // repaint.
  shownName.Set(plug ? plug->PresetName(plug->currentPreset) : "", kPresetNameSize - 1);
  shownName.ShortenWithEllipsis(maxNameLength, maxNameLength);
  // PaintText takes its bounds through a non-const pointer, so it gets a copy.
  IBounds drawn = bounds;
  graphics->PaintText(style, shownName.Get(), &drawn, false);
  return true;
}

void IPresetMenuBase::HandlePress(int x, int y, const IMouseKeys&) { ShowPresetMenu(x, y); }

// The preset button's flag is not cleared here because ShowPresetMenu does that itself once the
// menu has closed.
void IPresetMenuBase::HandleRelease(int, int, const IMouseKeys&) {
  pressed[kPreviousButton] = 0;
  pressed[kNextButton] = 0;
  RefreshValue(false);
}

void IPresetMenuBase::ShowPresetMenu(int x, int y) {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics) return;
  // The menu and the file dialogs take the button's release.
  graphics->mouseDown = false;
  if (buttonBounds[kPresetButton].Contains(x, y)) {
    pressed[kPresetButton] = 1;
    RefreshValue(false);
    BuildMenu();
    pressed[kPresetButton] = 0;
    RefreshValue(false);
  }
  // Read after the menu code above, which may have changed lastChosen.
  const int n = plug->NumPresets();
  const int i = lastChosen;
  if (buttonBounds[kPreviousButton].Contains(x, y) && !pressed[kPreviousButton]) {
    if (!plug->AllowStateTransfer(kTransferStepPreset)) return;
    // Nothing before the first preset, nor before one is chosen.
    if (n > 1 && i > 0) StepPreset(kPreviousButton, i - 1);
  }
  if (buttonBounds[kNextButton].Contains(x, y) && !pressed[kNextButton]) {
    if (!plug->AllowStateTransfer(kTransferStepPreset)) return;
    // The first step without a chosen preset goes to slot 1; slot 0 is no target, being the
    // working slot.
    if (n > 1) StepPreset(kNextButton, i == kNoPreset ? 1 : i + 1);
  }
}

// Holds the target between slot 1 and the last slot. With five slots and slot 4 chosen, next asks
// for 5, gets 4 and returns before anything is copied, so edits in slot 0 survive a press at the
// end of the list.
void IPresetMenuBase::StepPreset(Button button, int target) {
  const int last = plug->NumPresets() - 1;
  if (target > last) target = last;
  if (target < 1) target = 1;
  if (target == lastChosen) return;
  // Stays set until HandleRelease, so a second press arriving before the release does not step
  // again.
  pressed[button] = 1;
  RefreshValue(false);
  if (SelectPresetSlot(target)) lastChosen = target;
}

// Leaves lastChosen to the callers, which update it only on true; a failed copy thus keeps the
// earlier choice.
bool IPresetMenuBase::SelectPresetSlot(int slot) {
  // An empty slot has nothing to copy; reading slot 0 back would only undo the current edits.
  if (!plug->CopyPreset(slot, 0, true)) return false;
  ReloadSlotZero(*plug, true);
  return true;
}

void IPresetMenuBase::Report(int32_t code) {
  if (code >= 0) plug->ApplyParameterChange(code);
}

void IPresetMenuBase::BuildMenu() {
  IGraphics* graphics = plug->editor;
  // The menus live in this local model, and the pointer returned below is compared with their
  // addresses, so the model must last until the choice is carried out.
  PresetMenuModel model;
  model.Build(*plug, factoryCount, lastChosen, separatedUser);
  IMenuList& main = model.main;
  int randomizePosition = -1;
  if (randomizeCode >= 0) {
    main.AddSeparator();
    // Taken before the item is added, so the count equals the position the new item will have.
    randomizePosition = main.ItemCount();
    main.AddItem("Randomize Parameter");
  }
  IMenuList* chosen = graphics->ShowPopupMenu(&main, drawBounds);
  if (chosen == &main) {
    const int k = main.GetChosenIndex();
    if (k == PresetMenuModel::kLoad) LoadPresetFile();
    if (k == PresetMenuModel::kReset) ResetToDefault();
    if (k == PresetMenuModel::kSave) SavePresetFile();
    if (k == PresetMenuModel::kSaveDefault) Report(saveDefaultCode);
    // Without a randomize entry randomizePosition is -1; the test for k >= 0 keeps an index of -1
    // from matching it.
    if (k >= 0 && k == randomizePosition) Report(randomizeCode);
  } else if (const int t = model.ChosenSlot(chosen, factoryCount); t >= 0) {
    if (!plug->AllowStateTransfer(chosen == &model.factory ? kTransferStepPreset : kTransferUserPreset)) return;
    if (SelectPresetSlot(t)) lastChosen = t;
  }
}

void IPresetMenuBase::LoadPresetFile() {
  HeapString folder(userFolder.Get());
  chosenFile.Set("");
  HeapString fileName(userFolder.Get());
  fileName.Append(".");  // the folder itself: the dialog starts there
  plug->editor->ShowFileDialog(&fileName, 0, &folder, loadExtensions.Get());
  chosenFile.Set(fileName.Get());
  // Asked after the dialog has closed; a refusal drops the picked file and keeps lastChosen.
  if (!plug->AllowStateTransfer(kTransferLoadPresetFile)) return;
  // A file that does not load leaves the current settings alone, unsaved edits included.
  if (chosenFile.GetLength() > 0) LoadPresetFileIntoSlotZero(*plug, chosenFile.Get());
  lastChosen = kNoPreset;
}

void IPresetMenuBase::SavePresetFile() {
  HeapString folder(userFolder.Get());
  // Blanks replace points as well as other signs: "Mix 1.5" is suggested as "Mix 1 5", since a
  // point would be taken for the start of an extension when the path is split.
  chosenFile.Set(ReplaceNonAlphanumeric(plug->PresetName(plug->currentPreset)).Get());
  HeapString fileName(userFolder.Get());
  fileName.Append(chosenFile.Get());
  plug->editor->ShowFileDialog(&fileName, 1, &folder, saveExtensions.Get());
  chosenFile.Set(fileName.Get());
  if (chosenFile.GetLength() > 0) {
    const PresetPathParts parts(chosenFile.Get());
    // Always a ".tps" file: whatever follows the name's last point is dropped.
    if (parts.folder[0] && parts.name[0])
      plug->SavePresetXmlFile(plug->vendorText.Get(), plug->productText.Get(), plug->versionText.Get(), parts.folder,
                              parts.name, ".tps", parts.name, false);
    Report(saveCode);
  }
  lastChosen = kNoPreset;
}

void IPresetMenuBase::ResetToDefault() {
  // Without a default state there is nothing to reset to.
  if (!defaultPreset || !plug->CopyPreset(defaultPreset, 0, true)) return;
  ReloadSlotZero(*plug, true);
  lastChosen = kNoPreset;
}
