#pragma once
// The scrolling loudness scope: the history of ride points (the main and control levels, the
// gain and, as 0 or 10 dB, the gate) as up to four traces over a dB grid with second ticks on the
// 0 dB line, and lines at the target, the noise level, the range limits and the idle gain; then
// its plane over it all. It draws the newest frame the ride published (LoudnessScopeFrame):
// the painter's refresh tick fetches it on the editor thread, so a paint never sees a history
// half shifted and the audio thread never waits. Bound to no parameter.
#include "framework/core/MeterHandover.h"
#include "framework/graphics/controls/IBitmapControl.h"
#include "products/Palomet/dsp/LoudnessScopeHistory.h"

class ILoudnessScope : public IBitmapControl {
 public:
  // The plot lies 20 pixels in from the sides and 5 from the top and bottom of the image.
  static constexpr int kSideMargin = 20, kTopMargin = 5;

  ILoudnessScope(IFxBase* plug, int x, int y, const ISkinImage& plane, double msPerPoint,
                 MeterHandover<LoudnessScopeFrame>& source);

  // Editor thread: takes up the newest frame; true when there was one (the scope needs a paint).
  bool Fetch() noexcept { return mSource.Fetch(); }
  const LoudnessScopeFrame& Frame() const noexcept { return mSource.Current(); }
  bool Paint(IGraphics* graphics) override;

  // The plot and its mapping, in editor pixels.
  IBounds Plot() const noexcept;
  int LevelY(const LoudnessScopeFrame& frame, double db) const noexcept;
  double TimeX(const LoudnessScopeFrame& frame, double ms) const noexcept;

  double msPerPoint;

 private:
  void PaintGrid(IGraphics* graphics, const LoudnessScopeFrame& frame);
  void PaintReferenceLines(IGraphics* graphics, const LoudnessScopeFrame& frame);
  void PaintTraces(IGraphics* graphics, const LoudnessScopeFrame& frame);
  void PaintLabel(IGraphics* graphics, const char* text, const IBounds& box, int align);

  MeterHandover<LoudnessScopeFrame>& mSource;
};
