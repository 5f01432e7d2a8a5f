#pragma once
// The range bar meter: the span between two levels (mode 0, loudness range) or a band of a
// given height centred on a reference level (modes 1 and 2, PLR and PSR) coloured by how the
// height compares with its nominal width, with guide lines and values. The owner writes the
// values and then marks the control dirty.
#include "framework/graphics/meters/MeterBarControl.h"

class IDynaMeterControl : public MeterBarControl {
 public:
  enum Mode { kRange = 0, kPlr = 1, kPsr = 2 };

  IDynaMeterControl(IFxBase* plug, const IBounds& bounds);

  bool Paint(IGraphics* graphics) override;

  // Clears the values and selects mode 0; the visible flag keeps its value.
  void SetRange(double offset, double top, double bottom, const IArgbColour& guideColour,
                const IArgbColour& mainColour, const IArgbColour& highColour, const IArgbColour& lowColour);

  double LevelPosition(double level) const noexcept;
  // The read-out below the bar: the range's width, or the ratio; false (none) when hidden or in
  // another mode.
  bool ValueText(char* out, int size) const noexcept;

  double offset = 0.0;
  double top = 0.0, bottom = 0.0, range = 0.0;  // whole dB, offset taken off
  IArgbColour mainColour, faintMainColour, highColour, lowColour, guideColour;

  int mode = kRange;
  double valueA = 0.0;  // range: low level; ratio: the ratio
  double valueB = 0.0;  // range: high level
  double nominalWidth = 0.0;
  double reference = 0.0;  // level the ratio band is centred on
  int visible = 0;

 private:
  void PaintRange(IGraphics* graphics);
  void PaintRatioBand(IGraphics* graphics);
};
