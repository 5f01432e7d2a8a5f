#pragma once
// The phase meter: a half-disc goniometer of the plug-in's output with its grid (the M, L, R and
// S lines under an arc) and read-outs of zoom ("Z:") and update speed ("S:"), the points coloured
// from the anti-phase to the in-phase colour by how much the channels agree, fading at the
// update speed, and a needle of balance and phase. Mono lies on the M line, one channel alone on
// its L or R line, anti-phase on the S line. Its paint takes the points the audio thread handed
// over (PhasePointHandover), analyses them oldest first, so the correlation and the needle end
// on the newest signal, and leaves the correlation in the hand-over for the plug-in's read-out.
// A drag changes the zoom (up raises it) and the update speed (right raises it), the wheel the
// zoom (with Shift the speed); a double click clears the picture. Unbound; editor thread only.
#include <memory>

#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/IControl.h"
#include "platform/graphics/RasterBitmap.h"
#include "products/Nyssar/dsp/CGlideValue.h"
#include "products/Nyssar/dsp/CStereoAnalyser.h"
#include "products/Nyssar/dsp/PhasePointHandover.h"

class IPhaseMeter : public IControl {
 public:
  static constexpr double kLargestReach = 1.42;  // of the point scale, where the biggest points land
  static constexpr double kPointScale = 0.7;     // of the radius: full scale on one channel

  // The hand-over belongs to the plug-in and outlives the meter.
  IPhaseMeter(IFxBase* plug, const IBounds& bounds, int zoomParam, int speedParam, const IArgbColour& grid,
              const IArgbColour& text, const IArgbColour& inPhase, const IArgbColour& antiPhase,
              PhasePointHandover* points);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  bool Paint(IGraphics* graphics) override;

  // The analysis and its glides for the rate.
  void SetUpForSampleRate(double rate) noexcept;

  // The geometry of the display: the bounds inset by a twentieth of the width on each side, the
  // radius of the half disc, its centre on the base line, and the pixels of full scale.
  struct Geometry {
    IBounds display;
    double radius, centreX, baseY, pointScale;
  };
  const Geometry& Shape() const noexcept { return mShape; }
  // Where a frame lands in the picture (display pixels), false for one below the base line.
  bool PointAt(double left, double right, double* x, double* y) const noexcept;

  double zoom = 1.0;
  double updateSpeed = 50;  // percent
  double displayedCorrelation = 0.0;
  double displayedAngle = 0.0;  // degrees, 0 up, positive towards R
  int zoomParam, speedParam;
  IArgbColour gridColour, textColour, inPhaseColour, antiPhaseColour;
  // The points of the paints so far, kept a row taller than the display so that the base line,
  // where anti-phase points lie, is in it.
  std::unique_ptr<platform::RasterMemBitmap> picture;

 private:
  void Analyse(int count) noexcept;
  void DrawPoints(IGraphics* graphics, int count);
  void PaintGrid(IGraphics* graphics);
  void EnterNormalized(int paramIndex, double normalized);

  PhasePointHandover* mPoints;
  Geometry mShape;
  double mRate = 0;
  CStereoAnalyser mAnalyser;
  CGlideValue mCorrelationGlide, mAngleGlide;
  bool mClearRequested = false;
};
