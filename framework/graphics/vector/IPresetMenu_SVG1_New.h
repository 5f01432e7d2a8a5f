#pragma once
// The vector-drawn preset bar: the shape with the working preset's name on it. A left click
// opens the preset menu (load a ".tps" file, reset to the default, save a file, save as the
// default, the factory and user presets); a right click renames the current preset. Choosing a
// preset copies it into the working slot 0 and reads only the parameters stored with presets.
// The plug-in hears of a saved file and of "Save as Default" through its parameter-change
// operation.
#include <cstdint>

#include "framework/core/HeapString.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/vector/VectorArt.h"

class PresetRecord;

class IPresetMenu_SVG1_New : public IControl {
 public:
  static constexpr int kNoPreset = -1;
  static constexpr int32_t kSavedCode = 198;
  static constexpr int32_t kDefaultCode = 199;
  static constexpr int kEntryLimit = 253;

  // The folder ends in a separator; the default preset belongs to the product's preset manager.
  IPresetMenu_SVG1_New(IFxBase* plug, const IBounds& bounds, VectorArt* shape, int32_t factoryCount,
                       const char* presetFolder, const PresetRecord* defaultPreset);
  IPresetMenu_SVG1_New(IFxBase* plug, const IResizeLayout& layout, VectorArt* shape, int32_t factoryCount,
                       const char* presetFolder, const PresetRecord* defaultPreset);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int, int, const IMouseKeys&) override {}
  void HandleDrag(int, int, int, int, const IMouseKeys&) override {}
  void HandleWheel(int, int, const IMouseKeys&, int) override {}
  bool Paint(IGraphics* graphics) override;
  void AcceptTextEntry(const char* text) override;

  void ShowPresetMenu();
  // The own text style from the reference element, and the name's rectangle on its line.
  void Layout() noexcept;

  VectorArt* shape;  // not owned
  IBounds textBounds;
  HeapString displayText;
  HeapString presetFolder;
  HeapString chosenPath;
  HeapString dialogExtensions{"tps fxp"};
  HeapString saveExtension{"tps"};
  uint8_t menuOpen = 0;
  int32_t factoryCount;
  int32_t savedCode = kSavedCode;
  int32_t defaultCode = kDefaultCode;
  const PresetRecord* defaultPreset;  // not owned
  // The slot last chosen from the menu's lists (or stepped to), which carries the check mark;
  // kNoPreset after a reset to the default or a save.
  int32_t lastChosen = kNoPreset;

 protected:
  // Copies the slot into slot 0 with its name and reads slot 0 back selectively; it becomes the
  // last chosen one.
  void ChoosePreset(int slot);

 private:
  void LoadPresetFile();
  void SavePresetFile();
  void ResetToDefault();
  void Report(int32_t code);
};
