/*
 * Draws a goniometer from the audio frames waiting in the point hand-over. A paint takes the
 * waiting points, runs them through the analyser and the two glides, draws them into a picture
 * kept between paints, then lays that picture and the needle over the grid and gives the points
 * back. Analysis must come before drawing, because it writes the share of disagreement that
 * colours each point. Mouse gestures don't touch the zoom or speed members here: they enter
 * parameter values through the plug-in, while a double click leaves a flag for a later paint.
 */
#include "products/Nyssar/meter/IPhaseMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "framework/core/IFxBase.h"
#include "framework/graphics/controls/ValueGestures.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/MenuSetting.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kGlideSeconds = 0.3;
constexpr double kGlideThreshold = 0.001;
constexpr int kLargestFadeAlpha = 20;  // of a paint at an update speed of 100 %

IBounds DisplayOf(const IBounds& b) {
  // Truncated to whole pixels before the halving: a width of 256 gives 25, then an inset of 12.
  // The top and bottom use this inset too, so the margin is even all round.
  const int inset = int((b.right - b.left) * 0.1) / 2;
  return IBounds(b.left + inset, b.top + inset, b.right - inset, b.bottom - inset);
}

IFontStyle LabelStyle(const IArgbColour& colour) {
  IFontStyle style(12, &colour, "Verdana", 0, 0);
  style.vertical = 1;
  return style;
}

// Each component from the anti-phase colour towards the in-phase one, truncated.
IArgbColour PointColour(const IArgbColour& in, const IArgbColour& anti, double agreement) {
  auto mix = [agreement](int a, int b) { return int(a + (b - a) * agreement); };
  return IArgbColour(mix(anti.A, in.A), mix(anti.R, in.R), mix(anti.G, in.G), mix(anti.B, in.B));
}

}  // namespace

IPhaseMeter::IPhaseMeter(IFxBase* plug, const IBounds& bounds, int zoomParam, int speedParam, const IArgbColour& grid,
                         const IArgbColour& text, const IArgbColour& inPhase, const IArgbColour& antiPhase,
                         PhasePointHandover* points)
    : IControl(plug, bounds, -1),
      zoomParam(zoomParam),
      speedParam(speedParam),
      gridColour(grid),
      textColour(text),
      inPhaseColour(inPhase),
      antiPhaseColour(antiPhase),
      mPoints(points) {
  const IBounds d = DisplayOf(bounds);
  const double w = d.Width(), h = d.Height();
  mShape.display = d;
  mShape.radius = std::min(h, w / 2);
  mShape.centreX = d.left + w / 2;
  mShape.baseY = d.top + mShape.radius;
  mShape.pointScale = kPointScale * mShape.radius;
  picture = platform::RasterMemBitmap::Create(d.Width(), d.Height() + 1);
  if (picture) picture->Clear(0);
  // Without a hand-over there is no rate to read, so 44100 stands in to give the analyser and
  // glides a valid set-up.
  SetUpForSampleRate(points ? points->sampleRate.load() : 44100.0);
}

void IPhaseMeter::SetUpForSampleRate(double rate) noexcept {
  mRate = rate;
  mAnalyser.Setup(rate);
  // Analyse steps the glides once per point, so the coefficient follows the sample rate, not how
  // often the editor paints.
  const double coefficient = CGlideValue::Coefficient(kGlideSeconds, rate);
  mCorrelationGlide.Setup(1.0, kGlideThreshold, coefficient);
  mAngleGlide.Setup(1.0, kGlideThreshold, coefficient);
}

bool IPhaseMeter::PointAt(double left, double right, double* x, double* y) const noexcept {
  // The frame turned by 45 degrees, so that the same signal on both channels points up: the
  // right channel's axis to the upper right, the left one's to the upper left.
  const double size = std::hypot(left, right);
  // Direction and length are kept apart so that the limit on the length can't bend the direction.
  // Equal channels give up 1 and across 0; the left channel alone at a positive level gives up
  // 0.707 and across -0.707. Silence has no direction, and the test for a zero size avoids 0 / 0
  // and puts it at the centre of the base line.
  const double up = size > 0 ? (right + left) / (std::numbers::sqrt2 * size) : 0.0;
  const double across = size > 0 ? (right - left) / (std::numbers::sqrt2 * size) : 0.0;
  // The zoom acts before the limit, so even a large zoom keeps points within 1.42 x 0.7 = 0.994 of
  // the radius, just inside the arc.
  const double reach = std::min(size * zoom, kLargestReach) * mShape.pointScale;
  *x = mShape.display.Width() / 2.0 + across * reach;
  *y = mShape.radius - up * reach;
  // A frame exactly in anti-phase has up 0 and still counts as on the base line; one whose
  // channels sum below zero does not.
  return up >= 0;
}

void IPhaseMeter::Analyse(int count) noexcept {
  for (int i = 0; i < count; ++i) {
    PhasePointHandover::Point& point = mPoints->At(i);
    mAnalyser.Process(point.left.load(std::memory_order_relaxed), point.right.load(std::memory_order_relaxed));
    // Each point keeps the ratio as it stood when that point was processed, so colours within one
    // paint can differ. DrawPoints reads it back as 1 - disagreement.
    point.disagreement = mAnalyser.ratio;
    mCorrelationGlide.Step(mAnalyser.correlation);
    mAngleGlide.Step(mAnalyser.angle);
  }
  // With a count of 0 the glides haven't moved, so the last values stand, unless a new set-up has
  // just changed them.
  displayedCorrelation = mCorrelationGlide.current;
  displayedAngle = mAngleGlide.current;
  mPoints->correlation.store(displayedCorrelation, std::memory_order_relaxed);
}

void IPhaseMeter::DrawPoints(IGraphics* graphics, int count) {
  const IBlendSpec copy(1, 1.0f);
  for (int i = 0; i < count; ++i) {
    const PhasePointHandover::Point& point = mPoints->At(i);
    double x, y;
    if (!PointAt(point.left.load(std::memory_order_relaxed), point.right.load(std::memory_order_relaxed), &x, &y))
      continue;
    graphics->PutBitmapPixel(picture.get(), PointColour(inPhaseColour, antiPhaseColour, 1 - point.disagreement), x, y,
                             &copy);
  }
}

void IPhaseMeter::PaintGrid(IGraphics* graphics) {
  const Geometry& g = mShape;
  const IBounds& d = g.display;
  const double r = g.radius, cx = g.centreX, by = g.baseY;
  graphics->PaintArc(gridColour, int(cx), d.bottom, float(r), -kPi / 2, kPi / 2, &blend, true);
  IFontStyle text = LabelStyle(textColour), labels = LabelStyle(gridColour);
  char readout[32];
  std::snprintf(readout, sizeof readout, "Z:x%.1lf", zoom);
  IBounds box(int(cx + r), d.top - 6, int(cx + r + 12), d.top + 10);
  graphics->PaintText(&text, readout, &box);
  std::snprintf(readout, sizeof readout, "S:%.0lf", updateSpeed);
  box = IBounds(int(cx + r), d.top + 6, int(cx + r + 12), d.top + 22);
  graphics->PaintText(&text, readout, &box);
  auto line = [&](double x2, double y2) {
    graphics->PaintLineColourAlpha(gridColour, float(cx), float(by), float(x2), float(y2), &blend, true);
  };
  auto label = [&](const char* name, double x, double y) {
    IBounds at(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x) + 12, static_cast<int>(y) + 12);
    graphics->PaintText(&labels, name, &at);
  };
  line(cx, d.top);
  // Screen y grows downwards, so negative angles point up: -135 degrees is the upper left, and a
  // radius of 100 ends the line about 70.7 left of and 70.7 above the centre.
  const double lx = cx + r * std::cos(-3 * kPi / 4), ly = by + r * std::sin(-3 * kPi / 4);
  line(lx, ly);
  label("L", lx - 15, ly - 15);
  const double rx = cx + r * std::cos(-kPi / 4), ry = by + r * std::sin(-kPi / 4);
  line(rx, ry);
  label("R", rx + 7, ry - 15);
  graphics->PaintLineColourAlpha(gridColour, float(cx - r), float(by), float(cx + r), float(by), &blend, true);
  label("-S", cx - r - 17, by - 7);
  label("+S", cx + r + 4, by - 7);
}

bool IPhaseMeter::Paint(IGraphics* graphics) {
  int count = 0;
  if (mPoints) {
    const double rate = mPoints->sampleRate.load(std::memory_order_acquire);
    // The exchange stands first so that the flag is consumed even when the rate has changed as
    // well; the other way round, a second set-up would follow at the next paint. The set-up must
    // precede Analyse, or new points would be measured with the old state.
    if (mPoints->restarted.exchange(false, std::memory_order_acq_rel) || rate != mRate) SetUpForSampleRate(rate);
    count = std::min(mPoints->Take(), PhasePointHandover::kCapacity);
    Analyse(count);
  }
  PaintGrid(graphics);
  // Without new points only the grid is painted: the fade doesn't advance and a requested clear
  // stays pending.
  if (count > 0 && picture) {
    DrawPoints(graphics, count);
    // This runs after DrawPoints, so a clear wipes the points just drawn too.
    if (mClearRequested) {
      const IBlendSpec copy(1, 1.0f);
      graphics->FillBitmap(picture.get(), IArgbColour(0, 0, 0, 0), IBounds(0, 0, picture->Width(), picture->Height()),
                           &copy);
      mClearRequested = false;
    } else {
      // Older points fade towards black; at 0 % they stay.
      const IBlendSpec over(0, 1.0f);
      // The alpha is truncated: 50 % gives 10, and anything below 5 % gives 0, which fades
      // nothing.
      graphics->FillBitmap(picture.get(), IArgbColour(int(updateSpeed / 100 * kLargestFadeAlpha), 0, 0, 0),
                           IBounds(0, 0, picture->Width(), picture->Height()), &over);
    }
    // Added onto the screen as light is: the black a fade leaves adds nothing, so the grid
    // beneath stays in sight.
    const IBlendSpec add(2, blend.weight);
    const IBounds& d = mShape.display;
    // One row more than the display, to match the height the picture was created with.
    graphics->BlitBitmapClipped(picture.get(), IBounds(d.left, d.top, d.right, d.bottom + 1), &add);
    // Turns degrees from upright into a screen angle: 0 becomes -90 degrees, straight up, and 45
    // becomes -45, the upper right.
    const double phi = (90 - displayedAngle) * (-kPi / 180);
    const IArgbColour needle(128, inPhaseColour.R, inPhaseColour.G, inPhaseColour.B);
    const double ex = mShape.centreX + mShape.radius * std::cos(phi), ey = mShape.baseY + mShape.radius * std::sin(phi);
    graphics->PaintLineColourAlpha(needle, float(mShape.centreX), float(mShape.baseY), float(ex), float(ey), &blend,
                                   true);
    graphics->PaintCircle(needle, int(ex), int(ey), 2, &blend, true);
  }
  // Comes last because DrawPoints still reads the points, and is needed after an empty take too:
  // until the release, BeginAppend turns the audio thread away.
  if (mPoints) mPoints->Release();
  return true;
}

void IPhaseMeter::HandlePress(int x, int y, const IMouseKeys& keys) {
  if (!keys.A) HandleDrag(x, y, 0, 0, keys);
}

void IPhaseMeter::HandleDrag(int, int, int dx, int dy, const IMouseKeys& keys) {
  // A divisor of the movement, so a larger gearing makes the drag finer.
  const double g = ModifiedGearing(1.0, keys);
  const IParamValue* zoomValue = plug ? plug->ParameterAt(zoomParam) : nullptr;
  const IParamValue* speedValue = plug ? plug->ParameterAt(speedParam) : nullptr;
  // Top minus bottom is negative, which makes an upward drag positive: -20 over a height of 200
  // adds 0.1 at a gearing of 1.
  if (zoomValue)
    EnterNormalized(zoomParam, zoomValue->GetNormalized() + dy / double(drawBounds.top - drawBounds.bottom) / g);
  if (speedValue)
    EnterNormalized(speedParam, speedValue->GetNormalized() + dx / double(drawBounds.right - drawBounds.left) / g);
}

void IPhaseMeter::HandleWheel(int, int, const IMouseKeys& keys, int delta) {
  const int index = keys.S ? speedParam : zoomParam;
  if (const IParamValue* p = plug ? plug->ParameterAt(index) : nullptr)
    EnterNormalized(index, p->GetNormalized() + delta * 0.01);
}

void IPhaseMeter::HandleDoubleClick(int, int, const IMouseKeys&) {
  mClearRequested = true;
  RefreshValue(false);
}

// Dereferences the plug-in and the parameter unchecked, so callers must have found both first, as
// the drag and the wheel do. The clamp keeps the target in range: 0.95 plus 0.1 enters 1.0, and a
// further step up then returns early.
void IPhaseMeter::EnterNormalized(int paramIndex, double normalized) {
  const IParamValue* p = plug->ParameterAt(paramIndex);
  const double target = std::clamp(normalized, 0.0, 1.0);
  // A press without movement, or a step past an end, changes nothing and tells the host nothing.
  if (target == p->GetNormalized()) return;
  // Each movement one edit of its own: one press moves two parameters.
  EnterMenuSetting(plug, paramIndex, p->NormalizedToPlain(target));
}
