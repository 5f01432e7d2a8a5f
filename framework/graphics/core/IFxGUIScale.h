#pragma once
// The share of a product whose editor can be scaled: the editor's unscaled size, the current
// factor, and the resize the editor window still owes. The factor changes inside the
// parameter-change operation, on whichever thread changed the parameter; the window is resized
// only on the GUI thread, when the editor first opens and on the refresh tick after a change.
//
// In the product: FactorForIndex with the parameter's initial index in the constructor;
// SizeEditorOnOpen from GuiOpened; ChangeFactor when the GUI-scale index changes; and
// ApplyPendingResize first thing in GuiRefreshTick. The editor's layout build calls ScaleEditor
// before it adds its controls and LayOutEditor after, and RescaleEditor when only the factor
// changed.
#include <atomic>

class IGraphics;

class IFxGUIScale {
public:
  // The factors run in quarters from 50 %: index 0 the minimum, topIndex the maximum, 2 the
  // default, every index between them 0.5 + index / 4 (6 steps up to 200 % unless a product has
  // more). A narrower layout of the editor is narrowWidthFactor of its width.
  IFxGUIScale(double baseWidth, double baseHeight, double defaultFactor, double minimumFactor,
              double maximumFactor, int topIndex = 6, double narrowWidthFactor = 1.0) noexcept
      : baseWidth(baseWidth), baseHeight(baseHeight), defaultFactor(defaultFactor), minimumFactor(minimumFactor),
        maximumFactor(maximumFactor), topIndex(topIndex), narrowWidthFactor(narrowWidthFactor) {}

  // The factor of the index (any other index the default), held to [minimum, maximum] and stored
  // in both scales; returns the factor before it was held.
  double FactorForIndex(int index) noexcept;
  // FactorForIndex, and the open window has the old size until the next refresh tick.
  void ChangeFactor(int index) noexcept;
  // The first opening gives the editor its scaled size; later openings keep what it has.
  void SizeEditorOnOpen(IGraphics* editor);
  void ApplyPendingResize(IGraphics* editor);

  // The editor draws at the current factor, its images at imageScale image pixels a unit.
  void ScaleEditor(IGraphics& editor, double imageScale) const;
  // Every control takes its drawn size for the current factor.
  void LayOutEditor(IGraphics& editor) const;
  // A built editor at a new factor: the resampled images dropped, then both of the above.
  void RescaleEditor(IGraphics& editor, double imageScale) const;

  int ScaledWidth() const noexcept { return static_cast<int>(scaleX * baseWidth); }
  // The scaled width of the whole editor, or of its narrower layout.
  int ScaledWidth(bool narrow) const noexcept {
    return narrow ? static_cast<int>(ScaledWidth() * narrowWidthFactor) : ScaledWidth();
  }
  int ScaledHeight() const noexcept { return static_cast<int>(scaleY * baseHeight); }

  bool editorSized = false;  // GUI thread only
  // Written wherever the parameter changes, read on the GUI thread.
  std::atomic<bool> resizePending{false};
  double baseWidth, baseHeight;
  std::atomic<double> scaleX{1.0}, scaleY{1.0};  // always the same value
  double defaultFactor;
  double minimumFactor, maximumFactor;
  int topIndex;
  double narrowWidthFactor;
};
