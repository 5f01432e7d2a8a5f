#pragma once
// The preset bar of an editor: the current preset's name, a preset button that opens the preset
// menu (load and save files, reset to and save the default, the factory and user presets,
// optionally randomize), and previous and next buttons that step through the presets. It works
// on the program slots: slot 0 is the working slot, slots 1 to the factory count hold the
// factory presets and the slots after them the user presets; choosing one copies it into slot 0
// and selects slot 0.
#include <cstdint>

#include "framework/core/HeapString.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/ISkinImage.h"
#include "framework/graphics/menus/PresetMenuModel.h"

class PresetRecord;

class IExtPresetMenuNew : public IControl {
 public:
  static constexpr int kNoPreset = -1;

  // userFolder ends in a separator; the default preset belongs to the product's preset manager.
  IExtPresetMenuNew(IFxBase* plug, const IResizeLayout& layout, int presetX, int presetY, const ISkinImage& presetImage,
                    const IBounds& nameBounds, const IFontStyle& style, int previousX, int previousY,
                    const ISkinImage& previousImage, int nextX, int nextY, const ISkinImage& nextImage,
                    int32_t saveCode, int32_t saveDefaultCode, int32_t randomizeCode, int32_t factoryCount,
                    const char* userFolder, const char* loadExtensions, const char* saveExtensions,
                    int32_t maxNameLength, const PresetRecord* defaultPreset, int blendMode = 0);
  // The earlier form: no randomize entry, and "User" follows "Factory" without a separator.
  IExtPresetMenuNew(IFxBase* plug, const IResizeLayout& layout, int presetX, int presetY, const ISkinImage& presetImage,
                    const IBounds& nameBounds, const IFontStyle& style, int previousX, int previousY,
                    const ISkinImage& previousImage, int nextX, int nextY, const ISkinImage& nextImage,
                    int32_t saveCode, int32_t saveDefaultCode, int32_t factoryCount, const char* userFolder,
                    const char* loadExtensions, const char* saveExtensions, int32_t maxNameLength,
                    const PresetRecord* defaultPreset, int blendMode = 0);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  void ShowPresetMenu(int x, int y);
  void BuildMenu();

  enum Button { kPresetButton, kPreviousButton, kNextButton, kButtonCount };
  ISkinImage images[kButtonCount];
  ISkinImage unscaledImages[kButtonCount];
  IBounds buttonBounds[kButtonCount];
  IBounds nameBounds;
  IBounds unscaledButtonBounds[kButtonCount];
  IBounds unscaledNameBounds;
  uint8_t pressed[kButtonCount] = {};
  int32_t factoryCount;
  int32_t saveCode;
  int32_t saveDefaultCode;
  int32_t randomizeCode;
  HeapString userFolder;
  HeapString chosenFile;
  HeapString loadExtensions;
  HeapString saveExtensions;
  HeapString shownName;
  IFontStyle unscaledStyle;
  int32_t maxNameLength;
  const PresetRecord* defaultPreset;  // not owned
  int32_t lastChosen = kNoPreset;
  bool separatedUser = true;

 private:
  void StepPreset(Button button, int target);
  bool SelectPresetSlot(int slot);
  void LoadPresetFile();
  void SavePresetFile();
  void ResetToDefault();
  void Report(int32_t code);
};
