// The editor's preset bar and A/B controls.
#include "framework/graphics/IClickControl.h"
#include "framework/graphics/IExtPresetMenuNew.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/IResizeLayout.h"
#include "framework/graphics/ISwitchControl_Ext.h"
#include "products/Morvane/Morvane.h"

using namespace morvane;

namespace {

// Image resources.
enum Image {
  kImgPresetButton = 114,
  kImgPreviousPreset = 115,
  kImgNextPreset = 116,
  kImgAbSwitch = 149,
  kImgCopyAtoB = 150,
  kImgCopyBtoA = 151
};

constexpr int kMaxPresetNameLength = 31;

}  // namespace

void Morvane::BuildEditorLayout(IGraphics* graphics, int mode) {
  if (!graphics || mode != 0) return;
  const IArgbColour presetColour(255, 159, 160, 161);
  IFontStyle presetStyle(14, &presetColour, "Verdana", 0, 1);
  presetStyle.vertical = 3;
  const HeapString userFolder = ProductDataFolder();
  presetMenuControl = graphics->AddControl(new IExtPresetMenuNew(
      this, IResizeLayout::FromBounds(IBounds(331, 7, 595, 30)), 331, 7,
      graphics->LoadSkinImage(kImgPresetButton, "button_presets.png", 2), IBounds(356, 7, 538, 29), presetStyle, 544, 7,
      graphics->LoadSkinImage(kImgPreviousPreset, "button_previous.png", 2), 572, 7,
      graphics->LoadSkinImage(kImgNextPreset, "button_next.png", 2), kCodeRebuildPresetList, kCodeSaveDefaultPreset, -1,
      FactoryPresetCount(), userFolder.Get(), "tps", "tps", kMaxPresetNameLength, DefaultRecord()));

  abSwitchControl = graphics->AddControl(
      new ISwitchControl_Ext(this, 226, 5, kParameterAb, graphics->LoadSkinImage(kImgAbSwitch, "ab.png", 2)));
  copyAtoBControl = graphics->AddControl(
      new IClickControl(this, 278, 5, kCodeAbCopy, graphics->LoadSkinImage(kImgCopyAtoB, "abcopy.png", 2)));
  copyBtoAControl = graphics->AddControl(
      new IClickControl(this, 278, 5, kCodeAbCopy, graphics->LoadSkinImage(kImgCopyBtoA, "abcopy1.png", 2)));
  RefreshAbControls();
}

void Morvane::RefreshAbControls() {
  if (!editor || copyAtoBControl < 0) return;
  // One copy button at a time: the one that copies the shown setting onto the other.
  editor->GetControl(copyAtoBControl)->SetHidden(mirror.parameterAb != 0);
  editor->GetControl(copyBtoAControl)->SetHidden(mirror.parameterAb != 1);
}
