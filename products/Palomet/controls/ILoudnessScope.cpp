/*
 * Draws a time plot of levels and gains from one published frame. The editor's refresh tick calls
 * Fetch and asks for a redraw when something new has come; Paint then takes the current frame and
 * hands it to the grid, the reference lines and the traces in turn. These share LevelY and TimeX,
 * which map decibels and milliseconds to pixels through the frame's window, so lines, labels and
 * traces stay aligned. The control's own image is painted last, over them.
 */
#include "products/Palomet/controls/ILoudnessScope.h"

#include <algorithm>
#include <cstdio>

#include "framework/graphics/core/IFontStyle.h"
#include "framework/graphics/core/IGraphics.h"

namespace {

constexpr int kFontSize = 11;
const IArgbColour kLabel{255, 255, 255, 255};
const IArgbColour kGrid3{255, 63, 63, 63};
const IArgbColour kGrid6{255, 127, 127, 127};
const IArgbColour kZero{255, 255, 255, 255};
const IArgbColour kReferenceFirstRow{255, 255, 255, 255};
const IArgbColour kTargetColour{255, 0, 255, 0}, kNoiseColour{255, 255, 255, 255}, kMinimumColour{255, 255, 0, 0},
    kMaximumColour{255, 0, 0, 255}, kIdleColour{255, 255, 255, 0};
const IArgbColour kMainTrace{255, 255, 127, 127}, kControlTrace{255, 127, 127, 255}, kGainTrace{255, 127, 255, 127},
    kRideTrace{255, 255, 255, 127};

}  // namespace

// ms is the time between two neighbouring history points. It has to match the period at which
// FeedScope adds them, or the traces would be stretched against the second ticks.
ILoudnessScope::ILoudnessScope(IFxBase* plug, int x, int y, const ISkinImage& plane, double ms,
                               MeterHandover<LoudnessScopeFrame>& source)
    : IBitmapControl(plug, x, y, plane), msPerPoint(ms), mSource(source) {}

// The margins hold the labels. Those at the right reach 18 pixels beyond the plot, so a smaller
// side margin would push them out of the control.
IBounds ILoudnessScope::Plot() const noexcept {
  return {drawBounds.left + kSideMargin, drawBounds.top + kTopMargin, drawBounds.right - kSideMargin,
          drawBounds.bottom - kTopMargin};
}

// Higher levels give smaller y. In a window from -24 to 24 dB on a plot 300 pixels high, 12 dB is
// 36 / 48 of the height, 225 pixels above the bottom. The window's maximum must differ from its
// minimum.
int ILoudnessScope::LevelY(const LoudnessScopeFrame& f, double db) const noexcept {
  const IBounds plot = Plot();
  const double span = f.window.maximum - f.window.minimum;
  return plot.bottom - int(plot.Height() * (db - f.window.minimum) / span);
}

// Kept fractional, unlike LevelY, so that closely spaced points do not collapse onto whole pixels.
double ILoudnessScope::TimeX(const LoudnessScopeFrame& f, double ms) const noexcept {
  const IBounds plot = Plot();
  return plot.left + (ms - f.window.start) / (f.window.end - f.window.start) * plot.Width();
}

void ILoudnessScope::PaintLabel(IGraphics* graphics, const char* text, const IBounds& box, int align) {
  IFontStyle style(kFontSize, &kLabel, nullptr, 0, align);
  style.vertical = 3;
  IBounds at = box;
  graphics->PaintText(&style, text, &at);
}

void ILoudnessScope::PaintGrid(IGraphics* graphics, const LoudnessScopeFrame& f) {
  const IBounds plot = Plot();
  const float left = float(plot.left), right = float(plot.right);
  for (double b = f.window.minimum; b <= f.window.maximum; b += 1) {
    const int k = int(b);
    const float y = float(LevelY(f, b));
    if (k % 3 == 0) graphics->PaintLine(kGrid3, left, y, right, y);
    // Painted over the darker line just drawn, as a multiple of 6 is also one of 3. The remainder
    // test works below zero too: -12 % 6 is 0.
    if (k % 6 == 0) graphics->PaintLine(kGrid6, left, y, right, y);
    // Zero is left out here because it gets its own line and label below.
    if (k != 0 && k % 12 == 0) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", k);
      PaintLabel(graphics, text, IBounds(plot.left - 12, int(y) - 5, plot.left - 2, int(y) + 5), 2);
    }
  }
  // The time ticks sit on the zero line, so a window that does not contain 0 dB strictly inside
  // shows neither.
  if (!(f.window.minimum < 0 && 0 < f.window.maximum)) return;
  const int zero = LevelY(f, 0);
  graphics->PaintLine(kZero, left, float(zero), right, float(zero));
  PaintLabel(graphics, "0", IBounds(plot.left - 12, zero - 5, plot.left - 2, zero + 5), 2);
  // Whole seconds as ticks, every fifth labelled; the window's ends are whole milliseconds apart.
  const long first = long(f.window.start), last = long(f.window.end);
  // Rounds the start up to a whole second: 1200 becomes 2199 / 1000 * 1000 = 2000, while 2000
  // stays 2000.
  for (long m = (first + 999) / 1000 * 1000; m <= last; m += 1000) {
    const float x = float(TimeX(f, double(m)));
    graphics->PaintLine(kZero, x, float(zero - 5), x, float(zero + 5));
    if (m % 5000 == 0) {
      char text[16];
      std::snprintf(text, sizeof text, "%.0lf", double(m) / 1000);
      PaintLabel(graphics, text, IBounds(int(x) - 15, zero - 17, int(x) + 15, zero - 7), 1);
    }
  }
}

void ILoudnessScope::PaintReferenceLines(IGraphics* graphics, const LoudnessScopeFrame& f) {
  const IBounds plot = Plot();
  // The target line is hidden in input mode 2, the "SideChain2" choice.
  struct Line {
    bool shown;
    double value;
    const IArgbColour& colour;
  } lines[] = {
      {f.inputMode != 2, f.targetLevel, kTargetColour},
      {true, f.noiseLevel, kNoiseColour},
      {true, f.rangeMin, kMinimumColour},
      {true, f.rangeMax, kMaximumColour},
      {true, f.idleGain, kIdleColour},
  };
  for (const Line& line : lines) {
    // Strict on both sides: a value exactly at an end of the window is not drawn.
    if (!line.shown || !(f.window.minimum < line.value && line.value < f.window.maximum)) continue;
    const int y = LevelY(f, line.value);
    // A white row with the coloured row directly beneath it, two pixels in all.
    graphics->PaintLine(kReferenceFirstRow, float(plot.left), float(y), float(plot.right), float(y));
    graphics->PaintLine(line.colour, float(plot.left), float(y + 1), float(plot.right), float(y + 1));
    char text[16];
    std::snprintf(text, sizeof text, "%.0lf", line.value);
    PaintLabel(graphics, text, IBounds(plot.right + 2, y - 5, plot.right + 18, y + 5), 0);
  }
}

void ILoudnessScope::PaintTraces(IGraphics* graphics, const LoudnessScopeFrame& f) {
  const LoudnessScopeHistory& h = f.history;
  if (h.count < 2) return;
  struct Trace {
    bool on;
    const double* values;
    double factor;
    const IArgbColour& colour;
  } traces[] = {
      {f.mainOn != 0, h.main, 1, kMainTrace},
      {f.controlOn != 0, h.control, 1, kControlTrace},
      {f.gainOn != 0, h.gain, 1, kGainTrace},
      {f.rideOn != 0, h.ride, 10, kRideTrace},  // an active rider at 10 dB, an idle one at 0
  };
  // Values outside the window are held at its edge, so a trace runs along the border instead of
  // leaving the plot.
  auto held = [&](double v) { return std::max(std::min(v, f.window.maximum), f.window.minimum); };
  // The points whose times lie in the window, one path per trace: neighbours both inside it are
  // joined, and the inside points are one run.
  int first = h.count, last = -1;
  // Point i lies at i * msPerPoint. With 100 ms a point and a window from 1000 to 2000 ms, first
  // becomes 10 and last 20.
  for (int i = 0; i < h.count; ++i) {
    const double t = i * msPerPoint;
    if (t >= f.window.start && t <= f.window.end) {
      first = std::min(first, i);
      last = i;
    }
  }
  // Also covers a window without points: last is still -1 and first still h.count, so the
  // difference is negative.
  if (last - first < 1) return;
  // An x and a y for each point, with room for a full history; the index is taken relative to
  // first, so the run starts at element 0.
  double xy[2 * LoudnessScopeHistory::kCapacity];
  for (const Trace& t : traces) {
    if (!t.on) continue;
    for (int i = first; i <= last; ++i) {
      xy[2 * (i - first)] = TimeX(f, i * msPerPoint);
      xy[2 * (i - first) + 1] = LevelY(f, held(t.values[i] * t.factor));
    }
    graphics->PaintPolyline(t.colour, xy, last - first + 1, 1.0, nullptr, true);
  }
}

bool ILoudnessScope::Paint(IGraphics* graphics) {
  // One frame serves the whole paint, so the three parts agree on the window. With the screen off,
  // the plane image is skipped as well.
  const LoudnessScopeFrame& f = Frame();
  if (!f.screenOn) return true;
  PaintGrid(graphics, f);
  PaintReferenceLines(graphics, f);
  PaintTraces(graphics, f);
  IBitmapControl::Paint(graphics);
  return true;
}
