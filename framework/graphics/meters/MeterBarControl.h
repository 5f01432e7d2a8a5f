#pragma once
// What the bar meter and the range bar meter share: a title above, an over indicator, the bar
// and a value read-out below, with their text sizes and styles, all following GUI rescales.
// The texts scale with the vertical factor.
#include "framework/core/HeapString.h"
#include "framework/graphics/core/IControl.h"

class MeterBarControl : public IControl {
 public:
  void SetScale(double sx, double sy) override;

  // Sizes, texts and the title and value colour; the peak text is always white.
  void SetLabels(const IArgbColour& textColour, int titleSize, const char* title, int valueSize, const char* emptyText);
  void UpdateLayout();
  void BuildTextStyles();

  IBounds titleRect, overRect, barRect, valueRect;
  HeapString title{"xxx"};
  HeapString emptyText{"---"};
  int titleSize = 11;
  int valueSize = 9;
  int ft = 11;  // scaled title size
  int fv = 9;   // scaled value size
  IArgbColour titleColour, valueColour;
  IArgbColour peakTextColour{255, 255, 255, 255};
  IFontStyle titleStyle, valueStyle, peakStyle;

 protected:
  MeterBarControl(IFxBase* plug, const IBounds& bounds);

  // y of a position 0..1 on the bar, held to the bar.
  int BarY(double position) const noexcept;
  // The bar's full width between two positions.
  void FillBand(IGraphics* graphics, const IArgbColour& colour, double from, double to);
  void PaintTitle(IGraphics* graphics);
  void PaintValue(IGraphics* graphics, const char* text);
};
