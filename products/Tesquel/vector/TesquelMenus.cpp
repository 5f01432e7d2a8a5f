/*
 * Handles presses on the preset selector and the help button. The selector tests the press against
 * its three areas, name first: the name opens the menu, while an arrow goes through Step to
 * ChoosePreset. lastChosen is the position the arrows count from, and the pressed flags last until
 * the release and pick the arrows' state in Paint. Both controls clear the editor's mouseDown,
 * because a popup takes the release that would otherwise do it.
 */
#include "products/Tesquel/vector/TesquelMenus.h"

#include <algorithm>

#include "framework/core/IFxBase.h"
#include "framework/core/PresetRecord.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/PresetMenuModel.h"
#include "products/Tesquel/vector/VectorGraphic.h"

IExtPresetMenu_SVG1_New::IExtPresetMenu_SVG1_New(
    IFxBase* plug, const IResizeLayout& layout, const IResizeLayout& nameLayout, VectorGraphic* nameGraphic,
    const IResizeLayout& previousLayout, VectorGraphic* previousGraphic, const IResizeLayout& nextLayout,
    VectorGraphic* nextGraphic, int afterSaveAction, int saveAsDefaultAction, int factoryPresetCount,
    const char* presetFolder, const char* openFilter, const char* saveFilter, int nameLength,
    const PresetRecord* defaultPreset, int blendMode)
    : IPresetMenu_SVG1_New(plug, layout, nameGraphic, factoryPresetCount, presetFolder, defaultPreset),
      nameLayout(nameLayout),
      previousLayout(previousLayout),
      nextLayout(nextLayout),
      previousGraphic(previousGraphic),
      nextGraphic(nextGraphic),
      nameLength(nameLength) {
  savedCode = afterSaveAction;
  defaultCode = saveAsDefaultAction;
  dialogExtensions.Set(openFilter);
  saveExtension.Set(saveFilter);
  blend.mode = blendMode;
}

bool IExtPresetMenu_SVG1_New::Paint(IGraphics* graphics) {
  if (previousGraphic) previousGraphic->Draw(graphics, PreviousArea(), previousPressed ? 1 : 0, &blend);
  if (nextGraphic) nextGraphic->Draw(graphics, NextArea(), nextPressed ? 1 : 0, &blend);
  // Read again at each paint, so the name follows the plug-in's current preset without being told
  // of a change.
  displayText.Set(plug ? plug->PresetName(plug->currentPreset) : "", kPresetNameSize - 1);
  displayText.ShortenWithEllipsis(nameLength, nameLength);
  if (shape) {
    shape->SetText(displayText.Get());
    shape->Draw(graphics, NameArea(), 0, &blend);
  }
  return true;
}

// pressedFlag is the flag of the arrow that was hit. At the end of the range the clamped target
// equals lastChosen, so the preset is not read again and the arrow does not light up.
void IExtPresetMenu_SVG1_New::Step(int target, bool& pressedFlag) {
  if (target == lastChosen) return;
  busy = pressedFlag = true;
  needsRedraw = true;
  ChoosePreset(target);
  lastChosen = target;
  busy = false;
}

void IExtPresetMenu_SVG1_New::HandlePress(int x, int y, const IMouseKeys&) {
  IGraphics* graphics = plug ? plug->editor : nullptr;
  if (!graphics) return;
  // A modal menu takes the button's release.
  graphics->mouseDown = false;
  const int n = plug->NumPresets();
  const IBounds name = NameArea();
  // The name is tested first, so it wins where areas overlap.
  if (!name.IsEmpty() && name.Contains(x, y)) {
    busy = true;
    needsRedraw = true;
    ShowPresetMenu();
    needsRedraw = true;
    busy = false;
  } else if (PreviousArea().Contains(x, y) && !previousPressed) {
    // The test of n also protects the clamp, whose upper bound would fall below 1 for n = 1. With
    // n = 8, slot 3 steps to 2, while slot 1 gives 0, is clamped back to 1 and stays.
    if (n > 1 && lastChosen > 0) Step(std::clamp(lastChosen - 1, 1, n - 1), previousPressed);
  } else if (NextArea().Contains(x, y) && !nextPressed) {
    // With n = 8, slot 7 gives 8, is clamped back to 7 and stays.
    if (n > 1) Step(lastChosen == kNoPreset ? 1 : std::clamp(lastChosen + 1, 1, n - 1), nextPressed);
  }
}

// Clears both flags wherever the release happens, so an arrow cannot stay lit or blocked.
void IExtPresetMenu_SVG1_New::HandleRelease(int, int, const IMouseKeys&) {
  previousPressed = nextPressed = false;
  needsRedraw = true;
}

// A tooltips index of 0 or below is passed to the base as -1. The TruePeak entry is added after
// the base constructor has run, so it follows the entries made there.
IMyHelpMenuExt_SVG1::IMyHelpMenuExt_SVG1(IFxBase* plug, const IResizeLayout& layout, const char* manualAddress,
                                         const char* changeLogAddress, int tooltipsParameter, int truePeakParameter)
    : IMyHelpMenuExt(plug, layout, manualAddress, changeLogAddress, tooltipsParameter > 0 ? tooltipsParameter : -1),
      truePeakParameter(truePeakParameter) {
  AddEntry("Enable TruePeak", kToggle, truePeakParameter);
  togglesToHost = false;
  aboutForm.sampleRateLine = false;
}

void IMyHelpMenuExt_SVG1::HandlePress(int, int, const IMouseKeys&) {
  ShowHelpMenu();
  // The popup consumed the button's release.
  if (plug && plug->editor) plug->editor->mouseDown = false;
}
