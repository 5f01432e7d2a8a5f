#pragma once
// What the image-skinned preset controls share: a field that opens the preset menu (load and
// save files, reset to and save the default, the factory and user presets, optionally
// randomize), previous and next buttons that step through the presets, and what each entry
// does. It works on the program slots: slot 0 is the working slot, slots 1 to the factory count
// hold the factory presets and the slots after them the user presets; choosing one copies it
// into slot 0 and reads back only the parameters stored with presets. The plug-in hears of a
// saved file, of "Save as Default" and of "Randomize Parameter" through its parameter-change
// operation, with the codes given (a negative code: nothing, and no randomize entry).
#include <cstdint>

#include "framework/core/HeapString.h"
#include "framework/graphics/core/IControl.h"

class PresetRecord;

class IPresetMenuBase : public IControl {
 public:
  static constexpr int kNoPreset = -1;
  enum Button { kPresetButton, kPreviousButton, kNextButton, kButtonCount };

  // Any button: ShowPresetMenu.
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  // The previous and next buttons show their pressed frame only while held.
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;

  // The press at (x, y): the preset button runs the menu, previous and next step one slot among
  // slots 1 to the last (nothing before a preset is chosen, nothing past either end). The menu
  // and the dialogs take the button's release, so what follows is not seen as held.
  void ShowPresetMenu(int x, int y);
  // Builds, shows and carries out the preset menu.
  void BuildMenu();

  IBounds buttonBounds[kButtonCount];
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
  int32_t maxNameLength;
  const PresetRecord* defaultPreset;  // not owned
  int32_t lastChosen = kNoPreset;
  bool separatedUser = true;

 protected:
  // userFolder ends in a separator; the default preset belongs to the product's preset manager.
  IPresetMenuBase(IFxBase* plug, const IBounds& bounds, int32_t saveCode, int32_t saveDefaultCode,
                  int32_t randomizeCode, int32_t factoryCount, const char* userFolder, const char* loadExtensions,
                  const char* saveExtensions, int32_t maxNameLength, const PresetRecord* defaultPreset, int blendMode);
  // The current preset's name, at most maxNameLength characters (longer ones end in "..."), in
  // the style within bounds.
  bool PaintPresetName(IGraphics* graphics, IFontStyle* style, const IBounds& bounds);

 private:
  void StepPreset(Button button, int target);
  bool SelectPresetSlot(int slot);
  void LoadPresetFile();
  void SavePresetFile();
  void ResetToDefault();
  void Report(int32_t code);
};
