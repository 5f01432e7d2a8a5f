/*
 * Turns a requested dB range into whole-dB limits with matching steps, and draws a ruler from
 * them. Set must run first, since the painter walks from top to bottom in steps of 1 dB and relies
 * on whole limits. Each level then goes through Position to a fraction of the range and through
 * LevelY to a pixel row, and lines and labels share that row.
 */
#include "framework/graphics/meters/LevelScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/graphics/core/IGraphics.h"

namespace {

constexpr double kTable1[LevelScale::kTableSize] = {27, 18, 9, 6, 3, 0, -3, -6, -9, -18, -23, -27, -36, -45, -54, -63, -72};
constexpr double kTable2[LevelScale::kTableSize] = {27, 18, 9, 6, 3, 0, -3, -6, -9, -18, -24, -27, -36, -45, -54, -63, -72};
constexpr double kTable3[LevelScale::kTableSize] = {20, 16, 12, 8, 4, 0, -4, -8, -12, -16, -20, -24, -28, -32, -36, -40, -44};

void Line(IGraphics* g, const LevelRuler& r, const IArgbColour& colour, int y, bool antialias) {
  g->PaintLineColourAlpha(colour, float(r.lines.left), float(y), float(r.lines.right), float(y), r.blend, antialias);
  if (!r.panel.IsEmpty())
    g->PaintLineColourAlpha(r.minor, float(r.panel.left), float(y), float(r.panel.right), float(y), r.blend, true);
}

void Label(IGraphics* g, const LevelRuler& r, const char* text, int y) {
  const int h = r.fontSize / 2;
  // The box starts half a text size above the line: with size 10 its top is 5 pixels over y.
  IBounds box(r.labelLeft, y - h, r.labelRight, y - h + (r.fontSize - h));
  g->PaintText(r.style, text, &box);
}

void LevelLabel(IGraphics* g, const LevelRuler& r, double level, int y) {
  char text[32];
  FormatLevelText(level, text, sizeof text);
  Label(g, r, text, y);
}

}  // namespace

void LevelScale::Set(double newTop, double newBottom, double newOffset, int table) noexcept {
  offset = newOffset;
  // Rounds to the nearest whole dB after the offset is taken off: 6 with an offset of 0.3 gives
  // 5.7 and so a top of 6.
  top = std::floor(newTop - newOffset + 0.5);
  bottom = std::floor(newBottom - newOffset + 0.5);
  range = top - bottom;
  mid = (top + bottom) / 2.0;
  labelStep = 12.0;
  gridStep = 6.0;
  // Both limits are exclusive: 6 to -60 is a range of 66 and keeps the steps 12 and 6.
  if (range < 45.0) {
    labelStep = 3.0;
    gridStep = 1.0;
  } else if (range < 66.0) {
    labelStep = 6.0;
    gridStep = 3.0;
  }
  labelTable = table;
}

double LevelScale::Position(double displayed) const noexcept {
  return range != 0.0 ? (displayed - bottom) / range : 0.0;
}

double LevelScale::ClampedPosition(double displayed) const noexcept {
  return std::clamp(Position(displayed), 0.0, 1.0);
}

const double* LevelLabelTable(int selection) noexcept {
  switch (selection) {
    case 1: return kTable1;
    case 2: return kTable2;
    case 3: return kTable3;
    default: return nullptr;
  }
}

void FormatLevelText(double level, char* out, int size) noexcept {
  std::snprintf(out, size_t(size), level > 0.0 ? "+%.1lf" : "%.1lf", level);
}

int LevelY(const IBounds& area, double position) noexcept {
  return area.bottom - int(area.Height() * std::clamp(position, 0.0, 1.0));
}

void PaintLevelRuler(IGraphics* g, const LevelScale& s, const LevelRuler& r) {
  const auto y = [&](double level) { return LevelY(r.lines, s.Position(level)); };
  if (s.labelTable == 0) {
    const int grid = std::max(int(s.gridStep), 1), label = std::max(int(s.labelStep), 1);
    // The remainder is tested only against zero, so negative levels work as well as positive ones.
    for (double l = s.top; l >= s.bottom; l -= 1.0)
      if (int(l) % grid == 0) Line(g, r, r.minor, y(l), true);
    // Stays one label step inside both ends, which get their own labels below. With 6 to -60 and
    // step 12 it runs from -6 to -48 and labels -12, -24, -36 and -48.
    for (double l = s.top - s.labelStep; l >= s.bottom + s.labelStep; l -= 1.0) {
      if (int(l) % label != 0) continue;
      Line(g, r, r.major, y(l), true);
      LevelLabel(g, r, l, y(l));
    }
    for (double l : {s.top, s.bottom}) {
      Line(g, r, r.major, y(l), true);
      LevelLabel(g, r, l, y(l));
    }
    // Drawn last, so the accent line lies over any grey line at 0 dB.
    if (s.bottom <= 0.0 && 0.0 <= s.top) {
      Line(g, r, r.accent, y(0.0), false);
      Label(g, r, "0.0", y(0.0));
    }
  } else if (const double* table = LevelLabelTable(s.labelTable)) {
    for (int i = 0; i < LevelScale::kTableSize; ++i) {
      // Levels beyond the range are skipped rather than held to an edge: table 1 over 6 to -60
      // draws from 6 down to -54.
      if (table[i] < s.bottom || table[i] > s.top) continue;
      Line(g, r, r.accent, y(table[i]), false);
      LevelLabel(g, r, table[i], y(table[i]));
    }
  }
  const int h = r.fontSize / 2;
  IBounds unitBox(r.labelLeft, r.lines.bottom + h, r.labelRight, r.lines.bottom + 2 * h + r.fontSize);
  g->PaintText(r.style, r.unit ? r.unit : "", &unitBox);
}
