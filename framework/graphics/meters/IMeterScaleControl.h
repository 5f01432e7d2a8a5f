#pragma once
// A vertical dB ruler beside the bar meters: grid lines across its bounds, level labels
// right-aligned just left of them and the unit text below. It shares the level range and label
// tables of the history graph.
#include "framework/core/HeapString.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/meters/LevelScale.h"

class IMeterScaleControl : public IControl {
 public:
  IMeterScaleControl(IFxBase* plug, const IBounds& bounds);

  void SetScale(double sx, double sy) override;
  bool Paint(IGraphics* graphics) override;

  void SetRange(double top, double bottom, double offset, int labelTable);
  void SetTextStyles(const IArgbColour& text, int fontSize, const IArgbColour& accent, const IArgbColour& major,
                     const IArgbColour& minor, const char* unit);
  // The scaled size, the label style and the label area, always from the bounds.
  void BuildTextStyle();

  IBounds scaleArea;
  IBounds labelArea;
  int fontSize = 10;
  int fp = 10;
  IArgbColour textColour;
  IFontStyle labelStyle;
  IArgbColour majorColour{255, 127, 127, 127};
  IArgbColour minorColour{255, 127, 127, 127};
  IArgbColour accentColour;
  LevelScale levels;
  HeapString unit{"dBFS"};
};
