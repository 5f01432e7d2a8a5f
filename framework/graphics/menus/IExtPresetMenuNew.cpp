/*
 * Shows a preset selector made of three image buttons and a name field that follow the GUI scale.
 * Images, rectangles and the text style are each kept twice: an unscaled original set at
 * construction, and the form that is drawn. SetScale rebuilds the drawn forms from the originals,
 * never from the previous drawn ones, and Paint reads the drawn forms alone. The preset codes,
 * folder and file lists go to the base class.
 */
#include "framework/graphics/menus/IExtPresetMenuNew.h"

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/core/SkinFrames.h"

IExtPresetMenuNew::IExtPresetMenuNew(IFxBase* plug, const IResizeLayout& layout, int presetX, int presetY,
                                     const ISkinImage& presetImage, const IBounds& name, const IFontStyle& style,
                                     int previousX, int previousY, const ISkinImage& previousImage, int nextX,
                                     int nextY, const ISkinImage& nextImage, int32_t saveCode, int32_t saveDefaultCode,
                                     int32_t randomizeCode, int32_t factoryCount, const char* folder,
                                     const char* loadList, const char* saveList, int32_t maxNameLength,
                                     const PresetRecord* defaultPreset, int blendMode)
    : IPresetMenuBase(plug, IBounds(), saveCode, saveDefaultCode, randomizeCode, factoryCount, folder, loadList,
                      saveList, maxNameLength, defaultPreset, blendMode),
      images{presetImage, previousImage, nextImage},
      unscaledImages{presetImage, previousImage, nextImage},
      nameBounds(name),
      unscaledNameBounds(name),
      unscaledStyle(style) {
  ApplyLayout(layout);
  // Each rectangle is the size of one frame, not of the whole image strip, placed at the button's
  // position.
  buttonBounds[kPresetButton] = ImageFrameBounds(presetX, presetY, presetImage);
  buttonBounds[kPreviousButton] = ImageFrameBounds(previousX, previousY, previousImage);
  buttonBounds[kNextButton] = ImageFrameBounds(nextX, nextY, nextImage);
  // Copied only after all three rectangles are set, because SetScale derives every later one from
  // these.
  for (int b = 0; b < kButtonCount; ++b) unscaledButtonBounds[b] = buttonBounds[b];
  textStyle = style;
  // The original keeps no font pointer, while textStyle still carries the one the caller passed.
  unscaledStyle.font = nullptr;
}

// Delegates with -1 as the randomize code. The body runs after the delegated constructor has
// finished, so its separatedUser setting is the one that stays.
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
  // The qualified call runs IControl's version directly, so an override in a class between would
  // be passed over.
  IControl::SetScale(newScaleX, newScaleY);
  // Without an editor the images and rectangles fall back to their unscaled forms, but the text
  // size is still scaled.
  IGraphics* graphics = plug ? plug->editor : nullptr;
  for (int b = 0; b < kButtonCount; ++b) {
    images[b] = RescaleSkinImage(graphics, unscaledImages[b], newScaleX, newScaleY);
    // The images use the scale passed in, but the rectangles use the editor's guiScaleX and
    // guiScaleY. The editor must therefore hold the new scale before this call, or the two no
    // longer match.
    buttonBounds[b] = ScaleBoundsByGui(graphics, unscaledButtonBounds[b]);
  }
  nameBounds = ScaleBoundsByGui(graphics, unscaledNameBounds);
  // Size 15 at scale 1.5 becomes int(22.5) = 22.
  textStyle = RescaleFontStyle(unscaledStyle, newScaleY);
}

bool IExtPresetMenuNew::Paint(IGraphics* graphics) {
  // The name is painted after the buttons and so lies on top where they overlap. The result
  // returned is the name's alone; the button results are not used.
  for (int b = 0; b < kButtonCount; ++b)
    graphics->PaintImageFrame(images[b], buttonBounds[b], pressed[b] ? 2 : 1, &blend);
  return PaintPresetName(graphics, &textStyle, nameBounds);
}
