/*
 * Turns a GUI-scale index into a factor and brings the editor window to the matching size.
 * ChangeFactor only stores the factor and raises resizePending; the resize itself waits for
 * ApplyPendingResize, which does nothing until SizeEditorOnOpen has run.
 */
#include "framework/graphics/core/IFxGUIScale.h"

#include <algorithm>

#include "framework/graphics/core/IGraphics.h"

double IFxGUIScale::FactorForIndex(int index) noexcept {
  double factor = defaultFactor;
  if (index == 0)
    factor = minimumFactor;
  else if (index == topIndex)
    factor = maximumFactor;
  else if (index == 1 || (index >= 3 && index < topIndex))
    factor = 0.5 + 0.25 * index;
  // Index 5 of 6 gives 0.5 + 1.25 = 1.75; with a maximum of 1.5 the scales store 1.5, while the
  // caller still gets 1.75.
  const double held = std::min(std::max(factor, minimumFactor), maximumFactor);
  scaleX = held;
  scaleY = held;
  return factor;
}

void IFxGUIScale::ChangeFactor(int index) noexcept {
  // The scales are stored before the flag is raised, so a GUI thread that sees the flag reads the
  // new factor.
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
