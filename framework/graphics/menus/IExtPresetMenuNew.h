#pragma once
// The preset bar of an editor: the current preset's name, a preset button that opens the preset
// menu, and previous and next buttons (IPresetMenuBase), each button an image of two frames
// (the second while pressed). It follows the editor's GUI scale.
#include <cstdint>

#include "framework/graphics/core/ISkinImage.h"
#include "framework/graphics/menus/IPresetMenuBase.h"

class IExtPresetMenuNew : public IPresetMenuBase {
 public:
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
  bool Paint(IGraphics* graphics) override;

  ISkinImage images[kButtonCount];
  ISkinImage unscaledImages[kButtonCount];
  IBounds nameBounds;
  IBounds unscaledButtonBounds[kButtonCount];
  IBounds unscaledNameBounds;
  IFontStyle unscaledStyle;
};
