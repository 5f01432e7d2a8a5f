#pragma once
// The level range of the meter displays: whole-dB limits below a display offset, the grid and
// label steps that suit its size, and the ruler that draws its lines and labels.
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/IBlendSpec.h"
#include "framework/graphics/core/IBounds.h"
#include "framework/graphics/core/IFontStyle.h"

class IGraphics;

struct LevelScale {
  static constexpr int kTableSize = 17;

  double offset = 0.0;
  double top = 0.0;  // whole dB, offset taken off
  double bottom = 0.0;
  double range = 0.0;
  double mid = 0.0;
  double labelStep = 12.0;
  double gridStep = 6.0;
  int labelTable = 0;  // 0 by steps, 1..3 the fixed tables, others no lines or labels

  // Limits rounded to whole dB after the offset; steps 3/1 below 45 dB, 6/3 below 66, else 12/6.
  void Set(double top, double bottom, double offset, int labelTable) noexcept;
  // (level - bottom) / range for a displayed level, not clamped; 0 for an empty range.
  double Position(double displayed) const noexcept;
  // The same held to 0..1.
  double ClampedPosition(double displayed) const noexcept;
};

// The 17 levels of fixed table 1, 2 or 3, in drawing order; null for any other selection.
const double* LevelLabelTable(int selection) noexcept;

// "+%.1lf" above 0, else "%.1lf".
void FormatLevelText(double level, char* out, int size) noexcept;

// y := area bottom - trunc(area height * position), position held to 0..1.
int LevelY(const IBounds& area, double position) noexcept;

// What a ruler draws into: grid lines across lines (and across panel when it is not empty, in
// the minor colour), labels in style right-aligned into the column labelLeft..labelRight on the
// line's height, the unit text below lines' bottom.
struct LevelRuler {
  IBounds lines;
  IBounds panel;
  int labelLeft = 0;
  int labelRight = 0;
  int fontSize = 0;  // the scaled label size
  IFontStyle* style = nullptr;
  IArgbColour major, minor, accent;
  const char* unit = "";
  const IBlendSpec* blend = nullptr;
};

// Label table 0: minor lines on the grid step, major lines and labels on the label step, the
// two ends labelled and the 0 dB line in the accent colour; tables 1..3: an accent line and a
// label at each of their levels within the range. Always the unit text.
void PaintLevelRuler(IGraphics* graphics, const LevelScale& scale, const LevelRuler& ruler);
