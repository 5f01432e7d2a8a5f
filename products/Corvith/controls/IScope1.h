#pragma once
// The transfer-curve scope: over its image, the compressor's static curve from -60 to +20 dB on
// both axes (make-up left out), the threshold as a cross of lines, two translucent bars from the
// left edge to the detector's level on the curve (the held maximum and the current level), and
// heat strips of the input level histogram along the top and of the output's down the right
// edge. The curve is recomputed at the next paint after new settings: 123 levels through the
// static curve of a compressor core of its own, cheap enough for the editor thread. Unbound; the
// plug-in gives it the settings, the bars and the histograms on the editor's thread.
#include "dsp/channelstrip/CChannelCompressor.h"
#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/core/IArgbColour.h"
#include "products/Corvith/dsp/CorvithScopeCurves.h"
#include "products/Corvith/dsp/LevelHistogram.h"

class IScope1 : public IBitmapControl {
 public:
  static constexpr double kLowestDb = -60, kHighestDb = 20;

  // curve (owned by the plug-in) holds what is drawn; the histograms are read as they stand at
  // each paint.
  IScope1(IFxBase* plug, int x, int y, const ISkinImage& image, ScopeCurve* curve, const LevelHistogram* input,
          const LevelHistogram* output);

  bool Paint(IGraphics* graphics) override;

  // The settings the live core runs with: the threshold lines move at once, the curve follows at
  // the next paint.
  void SetSettings(const CorvithSettings& settings);
  // The bars' input and output levels in dB.
  void SetBars(double heldInDb, double heldOutDb, double currentInDb, double currentOutDb);

  // Pixels per dB on both axes and the -60 dB corner.
  double Scale() const noexcept { return (plotHeight / 4) * 4 / 80.0; }
  int OriginX() const noexcept { return plotLeft; }
  int OriginY() const noexcept { return plotTop + (plotHeight / 4) * 4; }

  int fontSize = 11;
  int plotLeft, plotTop, plotWidth, plotHeight;
  IArgbColour textColour{255, 255, 255, 255}, curveColour{191, 223, 223, 223}, thresholdColour{64, 95, 95, 191};
  IArgbColour heldColour{64, 255, 0, 0}, currentColour{64, 255, 255, 255};
  ScopeCurve* curve;
  const LevelHistogram* inputHistogram;
  const LevelHistogram* outputHistogram;
  CorvithSettings settings;
  double thresholdDb = 0;
  double heldInDb = -144, heldOutDb = -144, currentInDb = -144, currentOutDb = -144;
  bool recompute = false;

 private:
  void PaintHistograms(IGraphics* graphics);
  void PaintLabels(IGraphics* graphics);
  void PaintBar(IGraphics* graphics, const IArgbColour& colour, double inDb, double outDb);

  CChannelCompressor mCore;  // the curve's own, never the live one
};
