/*
 * Lays out and paints the compact preset selector; the preset handling sits in IPresetMenuBase,
 * with which this class shares the button bounds and the pressed flags. The constructor fills in
 * those bounds and Paint draws from them, so picture and button area stay the same.
 */
#include "products/Ulvandor/controls/IExtPresetMenu1New.h"

#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

IExtPresetMenu1New::IExtPresetMenu1New(IFxBase* plug, const IBounds& bounds, const IBounds& nameBounds,
                                       const IFontStyle& style, int leftX, int leftY, const ISkinImage& left,
                                       int rightX, int rightY, const ISkinImage& right, int32_t listChangedCode,
                                       int32_t saveDefaultCode, int32_t factoryCount, const char* presetFolder,
                                       const char* loadExtensions, const char* saveExtensions,
                                       int32_t maxNameLength, const PresetRecord* defaultPreset, int blendMode)
    : IPresetMenuBase(plug, bounds, listChangedCode, saveDefaultCode, -1, factoryCount, presetFolder, loadExtensions,
                      saveExtensions, maxNameLength, defaultPreset, blendMode),
      leftImage(left),
      rightImage(right) {
  buttonBounds[kPresetButton] = nameBounds;
  // Each arrow's area is the size of one frame of its image, so a skin with other frame sizes
  // needs no change here.
  buttonBounds[kPreviousButton] = ImageFrameBounds(leftX, leftY, left);
  buttonBounds[kNextButton] = ImageFrameBounds(rightX, rightY, right);
  separatedUser = false;
  textStyle = style;
}

bool IExtPresetMenu1New::Paint(IGraphics* graphics) {
  // Frames count from 1: 1 is the released arrow, 2 the held one.
  graphics->PaintImageFrame(leftImage, buttonBounds[kPreviousButton], pressed[kPreviousButton] ? 2 : 1, &blend);
  graphics->PaintImageFrame(rightImage, buttonBounds[kNextButton], pressed[kNextButton] ? 2 : 1, &blend);
  return PaintPresetName(graphics, &textStyle, buttonBounds[kPresetButton]);
}
