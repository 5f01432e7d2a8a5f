#pragma once
// The compact preset selector: a field with the name of the preset in use, which opens the
// preset menu (load, reset, save, save as default, the factory and user presets; no randomize
// entry, "User" right after "Factory"), and left and right arrows of two frames each (the second
// while held) that step to the previous or next preset. The arrows step among slots 1 to the
// last without wrapping; slot 0, the working slot, is never their target (IPresetMenuBase). The
// plug-in hears of a saved file (the list changed) and of "Save as Default" through its
// parameter-change operation with the two codes.
#include <cstdint>

#include "framework/graphics/core/ISkinImage.h"
#include "framework/graphics/menus/IPresetMenuBase.h"

class IExtPresetMenu1New : public IPresetMenuBase {
 public:
  // presetFolder ends in a separator; loadExtensions is one extension or a blank-separated list
  // ("tps fxp"); the default preset belongs to the product's preset manager.
  IExtPresetMenu1New(IFxBase* plug, const IBounds& bounds, const IBounds& nameBounds, const IFontStyle& style,
                     int leftX, int leftY, const ISkinImage& leftImage, int rightX, int rightY,
                     const ISkinImage& rightImage, int32_t listChangedCode, int32_t saveDefaultCode,
                     int32_t factoryCount, const char* presetFolder, const char* loadExtensions,
                     const char* saveExtensions, int32_t maxNameLength, const PresetRecord* defaultPreset,
                     int blendMode = 0);

  bool Paint(IGraphics* graphics) override;

  ISkinImage leftImage;
  ISkinImage rightImage;
};
