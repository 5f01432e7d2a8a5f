/*
 * Draws a level bar in five colour zones with a peak line, an over lamp and a read-out.
 * SetRangeAndColours prepares the scale, the zone borders as positions from 0 to 1, and a lit and
 * a faint colour for each zone; Paint then needs just the current levels. Stored levels include
 * the offset, which is taken off for positions and texts alike. Setting the range also resets the
 * readings, so fresh ones must be written afterwards.
 */
#include "framework/graphics/meters/IMeterControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/meters/LevelScale.h"

IMeterControl::IMeterControl(IFxBase* plug, const IBounds& bounds, int notificationIndex)
    : MeterBarControl(plug, bounds), notificationIndex(notificationIndex) {
  const IArgbColour black;
  SetLabels(black, 11, "xxx", 9, "---");
  const IArgbColour red(255, 255, 0, 0), yellow(255, 255, 255, 0), green(255, 0, 255, 0), blue(255, 0, 0, 255),
      navy(255, 0, 0, 128), grey(255, 127, 127, 127);
  SetRangeAndColours(0.0, 6.0, red, 0.0, yellow, -6.0, green, -12.0, blue, -24.0, navy, -60.0, red, grey);
}

// The splits must run downwards from top to bottom, as Paint stacks the zones in that order and
// nothing here sorts or clamps them.
void IMeterControl::SetRangeAndColours(double newOffset, double newTop, const IArgbColour& zone1, double split1,
                                       const IArgbColour& zone2, double split2, const IArgbColour& zone3,
                                       double split3, const IArgbColour& zone4, double split4,
                                       const IArgbColour& zone5, double newBottom, const IArgbColour& newOver,
                                       const IArgbColour& newPeak) {
  offset = newOffset;
  top = std::floor(newTop - offset + 0.5);
  bottom = std::floor(newBottom - offset + 0.5);
  range = top - bottom;
  const double given[4] = {split1, split2, split3, split4};
  for (int k = 0; k < 4; ++k) {
    splits[k] = given[k] - offset;
    // On the constructor's scale, 6 to -60, the splits 0, -6, -12 and -24 lie at about 0.91, 0.82,
    // 0.73 and 0.55.
    splitPositions[k] = range != 0.0 ? (splits[k] - bottom) / range : 0.0;
  }
  const IArgbColour* colours[5] = {&zone1, &zone2, &zone3, &zone4, &zone5};
  for (int k = 0; k < 5; ++k) {
    zones[k] = LitColour(*colours[k]);
    faintZones[k] = *colours[k];
    faintZones[k].A = 32;
  }
  overColour = newOver;
  peakColour = newPeak;
  over = 0.0;
  // Back to no reading, so values measured for the old scale are not drawn on the new one.
  level = peak = held = kNoLevel;
  showHeld = 0;
  RefreshValue(true);
}

IArgbColour IMeterControl::LitColour(const IArgbColour& zone) noexcept {
  // Near black, the faint track over a dark backdrop and the lit bar are the same colour: such a
  // zone is lit in its colour lifted towards white until its brightest channel reaches kLowestLit.
  const int brightest = std::max({zone.R, zone.G, zone.B});
  if (brightest >= kLowestLit) return zone;
  // Chosen so that the brightest channel b lands on the limit: b + (255 - b) * t = kLowestLit.
  // Equal channels stay equal, so a grey remains grey.
  const double t = double(kLowestLit - brightest) / (255 - brightest);
  auto lift = [t](int v) { return static_cast<int>(std::lround(v + (255 - v) * t)); };
  return IArgbColour(zone.A, lift(zone.R), lift(zone.G), lift(zone.B));
}

double IMeterControl::LevelPosition(double v) const noexcept {
  // Takes a level with the offset still in it; out-of-range levels stop at the ends of the bar.
  return range != 0.0 ? std::clamp((v - bottom - offset) / range, 0.0, 1.0) : 0.0;
}

void IMeterControl::HandlePress(int, int, const IMouseKeys&) {
  if (notificationIndex >= 0 && plug) plug->ApplyParameterChange(notificationIndex);
  // Set even when there is no notification index or plug-in to tell.
  pendingChange = true;
}

bool IMeterControl::Paint(IGraphics* graphics) {
  PaintTitle(graphics);
  if (over > 0.5) graphics->FillBounds(overColour, overRect, &blend);
  const double* p = splitPositions;
  // The faint track covers the full height first, so that the lit zones can be painted over it.
  FillBand(graphics, faintZones[0], 1.0, p[0]);
  for (int k = 1; k < 4; ++k) FillBand(graphics, faintZones[k], p[k - 1], p[k]);
  FillBand(graphics, faintZones[4], p[3], 0.0);

  // Bottom-up: each zone full below the level, the level's own zone up to it.
  const double h = LevelPosition(level);
  double below = 0.0;
  // On the constructor's scale, level -9 gives h of about 0.77: zones 4 and 3 are filled
  // completely, then zone 2 from 0.73 up to 0.77, and the loop stops.
  for (int k = 4; k >= 0; --k) {
    const double zoneTop = k > 0 ? p[k - 1] : 1.0;
    if (k == 0 || h < zoneTop) {
      FillBand(graphics, zones[k], h, below);
      break;
    }
    FillBand(graphics, zones[k], zoneTop, below);
    below = zoneTop;
  }

  const int peakY = BarY(LevelPosition(peak));
  graphics->FillBounds(peakColour, IBounds(barRect.left, peakY, barRect.right, peakY + 1), &blend);
  char text[64];
  PeakText(text, sizeof text);
  IBounds peakBox(barRect.left, peakY - fv, barRect.right, peakY + 1 - fv);
  graphics->PaintText(&peakStyle, text, &peakBox);

  ValueText(text, sizeof text);
  PaintValue(graphics, text);
  return true;
}

// A silent peak has an empty text, though Paint still draws its line at the bottom of the bar.
void IMeterControl::PeakText(char* out, int size) const noexcept {
  if (peak < kSilent)
    out[0] = 0;
  else
    FormatLevelText(peak - offset, out, size);
}

void IMeterControl::ValueText(char* out, int size) const noexcept {
  if (level < kSilent)
    std::snprintf(out, size_t(size), "%s", emptyText.Get());
  else
    FormatLevelText((showHeld ? held : level) - offset, out, size);
}
