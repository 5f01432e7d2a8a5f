/*
 * Shows the preset's name and opens a menu to choose a preset, load or save a preset file, or
 * reset to the default. Slot 0 is the working slot: choosing, loading and resetting all write into
 * it, and Paint shows its name. lastChosen is handed to the menu model at each build and goes back
 * to kNoPreset after a save or a reset. The menu's actions use plug and its editor unchecked,
 * because ShowPresetMenu tests both before calling them.
 */
#include "framework/graphics/vector/IPresetMenu_SVG1_New.h"

#include <cstring>

#include "framework/core/IFxBase.h"
#include "framework/core/PresetRecord.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/PresetMenuModel.h"
#include "framework/graphics/vector/VectorControlText.h"

IPresetMenu_SVG1_New::IPresetMenu_SVG1_New(IFxBase* plug, const IBounds& bounds, VectorArt* shape,
                                           int32_t factoryCount, const char* presetFolder,
                                           const PresetRecord* defaultPreset)
    : IPresetMenu_SVG1_New(plug, VectorControlLayout(bounds), shape, factoryCount, presetFolder, defaultPreset) {}

IPresetMenu_SVG1_New::IPresetMenu_SVG1_New(IFxBase* plug, const IResizeLayout& layout, VectorArt* shape,
                                           int32_t factoryCount, const char* presetFolder,
                                           const PresetRecord* defaultPreset)
    : IControl(plug, layout, -1, IBlendSpec(0, 1.0f)),
      shape(shape),
      presetFolder(presetFolder),
      factoryCount(factoryCount),
      defaultPreset(defaultPreset) {
  entryLengthLimit = kEntryLimit;
  Layout();
}

void IPresetMenu_SVG1_New::Layout() noexcept {
  if (const IFontStyle* style = shape ? shape->TextStyle() : nullptr) {
    textStyle = *style;
    // The style is copied without its font, which belongs to the picture and not to this editor.
    textStyle.font = nullptr;
  }
  const IBounds box = ShapeTextBox(shape, drawBounds);
  // The text starts half a font size in from the left edge: 6 units at size 12.
  textBounds = IBounds(drawBounds.left + textStyle.size / 2, box.top, drawBounds.right, box.bottom);
}

void IPresetMenu_SVG1_New::SetScale(double sx, double sy) {
  IControl::SetScale(sx, sy);
  // The bounds must be scaled before Layout runs, since it places the text from drawBounds.
  SetBounds(ComputeScaledBounds());
  Layout();
}

bool IPresetMenu_SVG1_New::Paint(IGraphics* graphics) {
  displayText.Set(plug ? plug->PresetName(0) : "", kPresetNameSize - 1);
  // Estimates how many characters fit: a width of 200 at text size 12 gives 200 * 1.8 / 12 = 30.
  // The test for a size above 0 prevents a division by zero.
  const int n = textStyle.size > 0 ? static_cast<int>(drawBounds.Width() * 1.8 / textStyle.size) : 0;
  displayText.ShortenWithEllipsis(n, n);
  if (shape) shape->Draw(graphics, drawBounds, 0, &blend);
  if (displayText.GetLength() > 0) {
    // PaintText takes a pointer, so it gets a copy and textBounds stays as Layout set it.
    IBounds bounds = textBounds;
    graphics->PaintText(&textStyle, displayText.Get(), &bounds);
  }
  return true;
}

void IPresetMenu_SVG1_New::HandlePress(int, int, const IMouseKeys& keys) {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics) return;
  // The menu, the dialogs and the entry field take the button's release.
  graphics->mouseDown = false;
  if (keys.R) {
    // The typed name comes back through AcceptTextEntry.
    graphics->OpenTextEntry(this, &textStyle, textBounds, plug->PresetName(plug->currentPreset), nullptr);
  } else {
    // Stays set through the file dialogs too, as they run inside ShowPresetMenu.
    menuOpen = 1;
    ShowPresetMenu();
    menuOpen = 0;
  }
  needsRedraw = true;
  RefreshValue(true);
}

void IPresetMenu_SVG1_New::AcceptTextEntry(const char* text) {
  HeapString name;
  // A preset name holds 255 characters: a longer entry is cut, never written past the name.
  name.Set(text, kPresetNameSize - 1);
  plug->ModifyCurrentPreset(name.Get());
  plug->RequestHostRefresh();
  plug->ReportAllValuesToHost();
  RefreshValue(false);
}

void IPresetMenu_SVG1_New::Report(int32_t code) {
  // A negative code means there is nothing to report.
  if (code >= 0) plug->ApplyParameterChange(code);
}

void IPresetMenu_SVG1_New::ShowPresetMenu() {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics) return;
  PresetMenuModel model;
  model.Build(*plug, factoryCount, lastChosen, false);
  IMenuList* chosen = graphics->ShowPopupMenu(&model.main, drawBounds);
  if (const int slot = model.ChosenSlot(chosen, factoryCount); slot >= 0) return ChoosePreset(slot);
  // Indices count within one list, so an entry of a submenu could have the same index as kLoad or
  // kSave. Only a choice in the main list is an action; a dismissed menu, which gives null, also
  // ends here.
  if (chosen != &model.main) return;
  switch (model.main.GetChosenIndex()) {
    case PresetMenuModel::kLoad:
      return LoadPresetFile();
    case PresetMenuModel::kReset:
      return ResetToDefault();
    case PresetMenuModel::kSave:
      return SavePresetFile();
    case PresetMenuModel::kSaveDefault:
      return Report(defaultCode);
    default:
      return;
  }
}

void IPresetMenu_SVG1_New::ChoosePreset(int slot) {
  // If the copy fails, lastChosen still names the preset chosen before.
  if (!plug->CopyPreset(slot, 0, true)) return;
  ReloadSlotZero(*plug, true);
  lastChosen = slot;
}

void IPresetMenu_SVG1_New::LoadPresetFile() {
  chosenPath.Set("");
  HeapString folder(presetFolder.Get());
  HeapString fileName(presetFolder.Get());
  fileName.Append(".");  // the folder itself: the dialog starts there
  plug->editor->ShowFileDialog(&fileName, 0, &folder, dialogExtensions.Get());
  chosenPath.Set(fileName.Get());
  // An empty path means the dialog was cancelled.
  if (chosenPath.GetLength() == 0) return;
  const PresetPathParts parts(chosenPath.Get());
  // A path lacking a folder, a name or the .tps extension ends here, before anything in the
  // plug-in has changed.
  if (std::strcmp(parts.extension, ".tps") != 0 || !parts.folder[0] || !parts.name[0]) return;
  HeapString presetName;
  // Slot 0 becomes the current one only once the file has loaded: a file that does not load
  // leaves the current settings alone.
  if (!plug->LoadPresetXmlFile(plug->vendorText.Get(), plug->productText.Get(), plug->versionText.Get(), parts.folder,
                               parts.name, ".tps", &presetName, true))
    return;
  plug->currentPreset = 0;
  plug->ModifyCurrentPreset(presetName.Get());
  // The name is set aside and written back after the reload, so that it holds whatever the reload
  // does to slot 0.
  const HeapString name(plug->PresetName(0));
  plug->LoadWholeState([&] { return plug->SelectPreset(0, false); });
  plug->SetPresetName(0, name.Get());
  plug->RequestHostRefresh();
}

void IPresetMenu_SVG1_New::SavePresetFile() {
  // The preset's name is offered as the file name, with characters other than letters and digits
  // replaced.
  chosenPath.Set(ReplaceNonAlphanumeric(plug->PresetName(plug->currentPreset)).Get());
  HeapString folder(presetFolder.Get());
  HeapString fileName(presetFolder.Get());
  fileName.Append(chosenPath.Get());
  plug->editor->ShowFileDialog(&fileName, 1, &folder, saveExtension.Get());
  chosenPath.Set(fileName.Get());
  // A cancelled save sends no code and keeps lastChosen.
  if (chosenPath.GetLength() == 0) return;
  const PresetPathParts parts(chosenPath.Get());
  // Always a ".tps" file: whatever follows the name's last point is dropped.
  if (parts.folder[0] && parts.name[0])
    plug->SavePresetXmlFile(plug->vendorText.Get(), plug->productText.Get(), plug->versionText.Get(), parts.folder,
                            parts.name, ".tps", parts.name, false);
  Report(savedCode);
  lastChosen = kNoPreset;
}

void IPresetMenu_SVG1_New::ResetToDefault() {
  // Without a default state there is nothing to reset to.
  if (!defaultPreset || !plug->CopyPreset(defaultPreset, 0, true)) return;
  ReloadSlotZero(*plug, false);
  lastChosen = kNoPreset;
}
