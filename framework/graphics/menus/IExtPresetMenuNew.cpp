#include "framework/graphics/menus/IExtPresetMenuNew.h"

#include <cstring>
#include <string>

#include "framework/core/IFxBase.h"
#include "framework/core/PresetRecord.h"
#include "framework/core/SplitPath.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"
#include "framework/graphics/menus/IMenuList.h"

namespace {

IBounds FrameBounds(int x, int y, const ISkinImage& image) {
  const IResizeLayout layout = FrameBoundsAt(x, y, image);
  return IBounds(x, y, x + layout.width.value, y + layout.height.value);
}

}  // namespace

IExtPresetMenuNew::IExtPresetMenuNew(IFxBase* plug, const IResizeLayout& layout, int presetX, int presetY,
                                     const ISkinImage& presetImage, const IBounds& name, const IFontStyle& style,
                                     int previousX, int previousY, const ISkinImage& previousImage, int nextX,
                                     int nextY, const ISkinImage& nextImage, int32_t saveCode, int32_t saveDefaultCode,
                                     int32_t randomizeCode, int32_t factoryCount, const char* folder,
                                     const char* loadList, const char* saveList, int32_t maxNameLength,
                                     const PresetRecord* defaultPreset, int blendMode)
    : IControl(plug, layout, -1, IBlendSpec(blendMode, 1.0f)),
      images{presetImage, previousImage, nextImage},
      unscaledImages{presetImage, previousImage, nextImage},
      buttonBounds{FrameBounds(presetX, presetY, presetImage), FrameBounds(previousX, previousY, previousImage),
                   FrameBounds(nextX, nextY, nextImage)},
      nameBounds(name),
      unscaledNameBounds(name),
      factoryCount(factoryCount),
      saveCode(saveCode),
      saveDefaultCode(saveDefaultCode),
      randomizeCode(randomizeCode),
      userFolder(folder),
      loadExtensions(loadList),
      saveExtensions(saveList),
      unscaledStyle(style),
      maxNameLength(maxNameLength),
      defaultPreset(defaultPreset) {
  for (int b = 0; b < kButtonCount; ++b) unscaledButtonBounds[b] = buttonBounds[b];
  textStyle = style;
  unscaledStyle.font = nullptr;
}

IExtPresetMenuNew::IExtPresetMenuNew(IFxBase* plug, const IResizeLayout& layout, int presetX, int presetY,
                                     const ISkinImage& presetImage, const IBounds& name, const IFontStyle& style,
                                     int previousX, int previousY, const ISkinImage& previousImage, int nextX,
                                     int nextY, const ISkinImage& nextImage, int32_t saveCode, int32_t saveDefaultCode,
                                     int32_t factoryCount, const char* folder, const char* loadList,
                                     const char* saveList, int32_t maxNameLength, const PresetRecord* defaultPreset,
                                     int blendMode)
    : IExtPresetMenuNew(plug, layout, presetX, presetY, presetImage, name, style, previousX, previousY, previousImage,
                        nextX, nextY, nextImage, saveCode, saveDefaultCode, -1, factoryCount, folder, loadList,
                        saveList, maxNameLength, defaultPreset, blendMode) {
  separatedUser = false;
}

void IExtPresetMenuNew::SetScale(double newScaleX, double newScaleY) {
  IControl::SetScale(newScaleX, newScaleY);
  IGraphics* graphics = plug ? plug->editor : nullptr;
  for (int b = 0; b < kButtonCount; ++b) {
    images[b] = RescaleSkinImage(graphics, unscaledImages[b], newScaleX, newScaleY);
    buttonBounds[b] = ScaleBoundsByGui(graphics, unscaledButtonBounds[b]);
  }
  nameBounds = ScaleBoundsByGui(graphics, unscaledNameBounds);
  textStyle = RescaleFontStyle(unscaledStyle, newScaleY);
}

bool IExtPresetMenuNew::Paint(IGraphics* graphics) {
  for (int b = 0; b < kButtonCount; ++b)
    graphics->PaintImageFrame(images[b], buttonBounds[b], pressed[b] ? 2 : 1, &blend);
  shownName.Set(plug ? plug->PresetName(plug->currentPreset) : "", kPresetNameSize - 1);
  shownName.ShortenWithEllipsis(maxNameLength, maxNameLength);
  IBounds bounds = nameBounds;
  graphics->PaintText(&textStyle, shownName.Get(), &bounds, false);
  return true;
}

void IExtPresetMenuNew::HandlePress(int x, int y, const IMouseKeys&) { ShowPresetMenu(x, y); }

void IExtPresetMenuNew::HandleRelease(int, int, const IMouseKeys&) {
  pressed[kPreviousButton] = 0;
  pressed[kNextButton] = 0;
  RefreshValue(false);
}

void IExtPresetMenuNew::ShowPresetMenu(int x, int y) {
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
  const int n = plug->NumPresets();
  const int i = lastChosen;
  if (buttonBounds[kPreviousButton].Contains(x, y) && !pressed[kPreviousButton]) {
    if (!plug->AllowStateTransfer(kTransferStepPreset)) return;
    // Nothing before the first preset, nor before one is chosen.
    if (n > 1 && i > 0) StepPreset(kPreviousButton, i - 1);
  }
  if (buttonBounds[kNextButton].Contains(x, y) && !pressed[kNextButton]) {
    if (!plug->AllowStateTransfer(kTransferStepPreset)) return;
    if (n > 1) StepPreset(kNextButton, i == kNoPreset ? 1 : i + 1);
  }
}

void IExtPresetMenuNew::StepPreset(Button button, int target) {
  const int last = plug->NumPresets() - 1;
  if (target > last) target = last;
  if (target < 1) target = 1;
  if (target == lastChosen) return;
  pressed[button] = 1;
  RefreshValue(false);
  if (SelectPresetSlot(target)) lastChosen = target;
}

bool IExtPresetMenuNew::SelectPresetSlot(int slot) {
  // An empty slot has nothing to copy; reading slot 0 back would only undo the current edits.
  if (!plug->CopyPreset(slot, 0, true)) return false;
  ReloadSlotZero(*plug, true);
  return true;
}

void IExtPresetMenuNew::Report(int32_t code) {
  if (code >= 0) plug->ApplyParameterChange(code);
}

void IExtPresetMenuNew::BuildMenu() {
  IGraphics* graphics = plug->editor;
  PresetMenuModel model;
  model.Build(*plug, factoryCount, lastChosen, separatedUser);
  IMenuList& main = model.main;
  int randomizePosition = -1;
  if (randomizeCode >= 0) {
    main.AddSeparator();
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
    if (k >= 0 && k == randomizePosition) Report(randomizeCode);
  } else if (const int t = model.ChosenSlot(chosen, factoryCount); t >= 0) {
    if (!plug->AllowStateTransfer(chosen == &model.factory ? kTransferStepPreset : kTransferUserPreset)) return;
    if (SelectPresetSlot(t)) lastChosen = t;
  }
}

void IExtPresetMenuNew::LoadPresetFile() {
  HeapString folder(userFolder.Get());
  chosenFile.Set("");
  HeapString fileName(userFolder.Get());
  fileName.Append(".");  // the folder itself: the dialog starts there
  plug->editor->ShowFileDialog(&fileName, 0, &folder, loadExtensions.Get());
  chosenFile.Set(fileName.Get());
  if (!plug->AllowStateTransfer(kTransferLoadPresetFile)) return;
  if (chosenFile.GetLength() > 0) {
    const PresetPathParts parts(chosenFile.Get());
    // Slot 0 becomes the current one only once a file has loaded, so that a file that does not
    // load leaves the current settings alone.
    const int32_t previous = plug->currentPreset;
    bool loaded = false;
    if (std::strcmp(parts.extension, ".fxp") == 0) {
      plug->currentPreset = 0;
      loaded = plug->LoadFxpFile(chosenFile.Get(), false);
    } else if (std::strcmp(parts.extension, ".tps") == 0 && parts.folder[0] && parts.name[0]) {
      HeapString presetName;
      loaded = plug->LoadPresetXmlFile(plug->vendorText.Get(), plug->productText.Get(), plug->versionText.Get(),
                                       parts.folder, parts.name, ".tps", &presetName, true);
      if (loaded) {
        plug->currentPreset = 0;
        plug->ModifyCurrentPreset(presetName.Get());
        const HeapString name(plug->PresetName(0));
        plug->SelectPreset(plug->currentPreset, true);
        plug->SetPresetName(0, name.Get());
        plug->RequestHostRefresh();
      }
    }
    if (loaded)
      plug->ReportAllValuesToHost();
    else
      plug->currentPreset = previous;
  }
  lastChosen = kNoPreset;
}

void IExtPresetMenuNew::SavePresetFile() {
  HeapString folder(userFolder.Get());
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

void IExtPresetMenuNew::ResetToDefault() {
  // Without a default state there is nothing to reset to.
  if (!defaultPreset || !plug->CopyPreset(defaultPreset, 0, true)) return;
  ReloadSlotZero(*plug, true);
  lastChosen = kNoPreset;
}
