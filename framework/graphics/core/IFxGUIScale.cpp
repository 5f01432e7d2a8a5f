#include "framework/graphics/core/IFxGUIScale.h"

#include <algorithm>

#include "framework/graphics/core/IGraphics.h"

void IFxGUIScale::FactorForIndex(int index) noexcept {
  double factor = defaultFactor;
  switch (index) {
    case 0: factor = minimumFactor; break;
    case 1: factor = 0.75; break;
    case 3: factor = 1.25; break;
    case 4: factor = 1.5; break;
    case 5: factor = 1.75; break;
    case 6: factor = maximumFactor; break;
    default: break;
  }
  factor = std::min(std::max(factor, minimumFactor), maximumFactor);
  scaleX = factor;
  scaleY = factor;
}

void IFxGUIScale::ChangeFactor(int index) noexcept {
  FactorForIndex(index);
  resizePending = true;
}

void IFxGUIScale::SizeEditorOnOpen(IGraphics* editor) {
  if (editorSized || !editor) return;
  editor->Resize(ScaledWidth(), ScaledHeight(), true);
  editorSized = true;
  resizePending = false;
}

void IFxGUIScale::ScaleEditor(IGraphics& editor, double imageScale) const {
  editor.guiScaleX = scaleX;
  editor.guiScaleY = scaleY;
  editor.imageScaleX = editor.imageScaleY = imageScale;
}

void IFxGUIScale::LayOutEditor(IGraphics& editor) const {
  editor.ApplyScale(static_cast<int>(baseWidth), static_cast<int>(baseHeight), scaleX, scaleY);
}

void IFxGUIScale::RescaleEditor(IGraphics& editor, double imageScale) const {
  editor.ClearScaledImageCache();
  ScaleEditor(editor, imageScale);
  LayOutEditor(editor);
}

void IFxGUIScale::ApplyPendingResize(IGraphics* editor) {
  if (!editorSized || !resizePending || !editor) return;
  // Cleared before the factor is read: a change that arrives during the resize is applied on the
  // next tick.
  resizePending = false;
  editor->Resize(ScaledWidth(), ScaledHeight(), true);
}
