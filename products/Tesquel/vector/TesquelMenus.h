#pragma once
// The two menu controls of Tesquel's editor: the preset selector (the working preset's name
// between a previous and a next arrow; the name opens the preset menu the vector preset bar
// runs) and the invisible help button over the product logo.
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/vector/IPresetMenu_SVG1_New.h"

class VectorGraphic;

// The arrows step through slots 1 to n - 1 without wrapping, from the last chosen slot (the
// next arrow to slot 1 while none is chosen); each step reads the slot as a menu choice does.
// The name shows at most nameLength characters (a longer one cut with "...").
class IExtPresetMenu_SVG1_New : public IPresetMenu_SVG1_New {
 public:
  IExtPresetMenu_SVG1_New(IFxBase* plug, const IResizeLayout& layout, const IResizeLayout& nameLayout,
                          VectorGraphic* nameGraphic, const IResizeLayout& previousLayout,
                          VectorGraphic* previousGraphic, const IResizeLayout& nextLayout, VectorGraphic* nextGraphic,
                          int afterSaveAction, int saveAsDefaultAction, int factoryPresetCount, const char* presetFolder,
                          const char* openFilter, const char* saveFilter, int nameLength,
                          const PresetRecord* defaultPreset, int blendMode);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  // The three areas at the control's reference size and scale.
  IBounds NameArea() const noexcept { return Area(nameLayout); }
  IBounds PreviousArea() const noexcept { return Area(previousLayout); }
  IBounds NextArea() const noexcept { return Area(nextLayout); }

  IResizeLayout nameLayout, previousLayout, nextLayout;
  VectorGraphic* previousGraphic;  // not owned
  VectorGraphic* nextGraphic;      // not owned
  int nameLength;
  bool previousPressed = false, nextPressed = false, busy = false;

 private:
  IBounds Area(const IResizeLayout& area) const noexcept { return area.Resolve(refWidth, refHeight, scaleX, scaleY); }
  void Step(int target, bool& pressedFlag);
};

// "Info", "About ...", "Open Manual ...", "Check Version ...", "Enable Tooltips" and "Enable
// TruePeak"; the toggles reach the plug-in, not the host.
class IMyHelpMenuExt_SVG1 : public IMyHelpMenuExt {
 public:
  IMyHelpMenuExt_SVG1(IFxBase* plug, const IResizeLayout& layout, const char* manualAddress,
                      const char* changeLogAddress, int tooltipsParameter, int truePeakParameter);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void ShowHelpMenu() { OpenHelpMenu(); }

  int truePeakParameter;
};
