// The level range shared by the meter displays, the meter scale, the bar meter and the range bar
// meter: worked values of the ranges and steps, what each draws at known pixels, their texts
// and the bar meter's press.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ControlFixture.h"
#include "framework/graphics/core/InterpolateColour.h"
#include "framework/graphics/meters/IDynaMeterControl.h"
#include "framework/graphics/meters/IMeterControl.h"
#include "framework/graphics/meters/IMeterScaleControl.h"
#include "framework/graphics/meters/LevelScale.h"

namespace {

// Pixels compare as alpha, red, green, blue from the top byte down. A pixel equal to this value
// counts as untouched, so the tests use it to prove that nothing was drawn at a spot.
constexpr uint32_t kBackground = 0xff1e1e3cu;

TEST(LevelScale, RoundsTheLimitsAndPicksTheSteps) {
  // The inputs are the two limits and the offset, and the rest is what Set must leave. In the
  // fifth row 6.4 - 0.4 = 6 and -59.6 - 0.4 = -60, so the range is 66 and the middle (6 - 60) / 2
  // = -27. The steps change with the range: 44 still gives 3 and 1, 45 to 65 give 6 and 3, and 66
  // gives 12 and 6.
  struct Case {
    double top, bottom, offset;
    double topOut, bottomOut, range, mid, labelStep, gridStep;
  } cases[] = {
      {6, -60, 0, 6, -60, 66, -27, 12, 6},          // the default
      {0, -44, 0, 0, -44, 44, -22, 3, 1},           // below 45 dB
      {0, -45, 0, 0, -45, 45, -22.5, 6, 3},         // 45 dB
      {0, -65, 0, 0, -65, 65, -32.5, 6, 3},         // just below 66
      {6.4, -59.6, 0.4, 6, -60, 66, -27, 12, 6},    // whole dB after the offset
      {-10, -33, -23, 13, -10, 23, 1.5, 3, 1},      // an offset shifts the shown limits
      {-0.5, -0.5, 0, 0, 0, 0, 0, 3, 1},            // no range
  };
  for (const Case& c : cases) {
    LevelScale s;
    s.Set(c.top, c.bottom, c.offset, 2);
    SCOPED_TRACE(std::to_string(c.top) + " " + std::to_string(c.bottom));
    EXPECT_EQ(s.top, c.topOut);
    EXPECT_EQ(s.bottom, c.bottomOut);
    EXPECT_EQ(s.range, c.range);
    EXPECT_EQ(s.mid, c.mid);
    EXPECT_EQ(s.labelStep, c.labelStep);
    EXPECT_EQ(s.gridStep, c.gridStep);
    EXPECT_EQ(s.labelTable, 2);
    // Position is called only for the row without a range, because the left side of the test
    // already settles the others.
    EXPECT_TRUE(s.range != 0 || s.Position(5.0) == 0.0) << "an empty range does not divide by zero";
  }
}

TEST(LevelScale, LabelTablesAndTexts) {
  EXPECT_EQ(LevelLabelTable(1)[10], -23.0);
  EXPECT_EQ(LevelLabelTable(2)[10], -24.0);
  EXPECT_EQ(LevelLabelTable(3)[0], 20.0);
  EXPECT_EQ(LevelLabelTable(3)[16], -44.0);
  // Tables are numbered from 1 to 3; the numbers on either side give a null pointer, which a
  // caller must expect.
  EXPECT_EQ(LevelLabelTable(0), nullptr);
  EXPECT_EQ(LevelLabelTable(4), nullptr);
  // The sign follows the value before rounding, so 0.04 reads "+0.0" while an exact zero has no
  // sign. 1.25 is exact in binary and its tie goes to the even digit, hence "+1.2".
  struct Case {
    double level;
    const char* text;
  } texts[] = {{6, "+6.0"}, {0, "0.0"}, {-12, "-12.0"}, {0.04, "+0.0"}, {-0.04, "-0.0"}, {1.25, "+1.2"}};
  for (const Case& c : texts) {
    char out[16];
    FormatLevelText(c.level, out, sizeof out);
    EXPECT_STREQ(out, c.text);
  }
}

class MeterControls : public ControlFixture {};

// Rows of the scale at (100, 20)-(140, 152): y(L) = 152 - 2 (L + 60).
TEST_F(MeterControls, ScaleDrawsGridLabelsAndUnit) {
  auto* scale = Add(new IMeterScaleControl(plug, IBounds(100, 20, 140, 152)));
  // The area for the texts reaches beyond the control: 30 pixels to the left (100 - 30 = 70), 40
  // above and 20 below.
  EXPECT_EQ(scale->labelArea, IBounds(70, -20, 140, 172));
  PaintAll();
  // With 2 pixels per dB, 0 dB falls on 152 - 120 = 32, -6 dB on 44 and -12 dB on 56. Row 50
  // stands for -9 dB, halfway between two grid lines.
  EXPECT_EQ(DrawnAt(120, 32), 0xff000000u) << "0 dB in the accent colour, not antialiased";
  EXPECT_NE(DrawnAt(120, 44), kBackground) << "the minor line at -6 dB";
  EXPECT_NE(DrawnAt(120, 56), kBackground) << "the label step's line at -12 dB";
  EXPECT_EQ(DrawnAt(120, 50), kBackground) << "nothing between grid lines";
  // Searches a box for one changed pixel, with the right and bottom edges left out. Text has no
  // pixel that is sure to be solid, so a label is looked for in an area and not at a point.
  const auto inked = [&](int left, int right, int top, int bottom) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (DrawnAt(x, y) != kBackground) return true;
    return false;
  };
  EXPECT_TRUE(inked(70, 98, 51, 61)) << "the -12.0 label left of the scale";
  EXPECT_FALSE(inked(70, 98, 64, 74)) << "no label at -18";
  EXPECT_TRUE(inked(70, 98, 157, 172)) << "the unit below";

  // The limits stay as they were, so the table number alone makes the lines disappear.
  scale->SetRange(6, -60, 0, 9);
  PaintAll();
  EXPECT_FALSE(inked(100, 140, 20, 152)) << "an unknown table draws no lines";
  EXPECT_TRUE(inked(70, 98, 157, 172)) << "only the unit";

  scale->SetScale(1.0, 2.0);
  // Called twice on purpose. The left margin doubles from 30 to 60 with the second scale factor,
  // and an area built from its own last value would have drifted further on the second call.
  scale->BuildTextStyle();
  scale->BuildTextStyle();
  EXPECT_EQ(scale->fp, 20);
  EXPECT_EQ(scale->labelArea.left, scale->drawBounds.left - 60) << "rebuilt from the bounds, not moved";
}

// The meter at (20, 10)-(40, 210): bar rows 28..201; levels by 173 * (L + 60) / 66.
TEST_F(MeterControls, BarMeterFillsItsZonesUpToTheLevel) {
  auto* meter = Add(new IMeterControl(plug, IBounds(20, 10, 40, 210), -1));
  EXPECT_EQ(meter->barRect, IBounds(20, 28, 40, 201));
  EXPECT_EQ(meter->valueRect, IBounds(20, 201, 40, 210));
  // A level of -3 dB fills from row 201 - trunc(173 * 57 / 66) = 52 down. Row 55 is therefore just
  // inside the fill and row 48 just above it, one row clear of the peak line at 47.
  meter->level = -3.0;
  meter->peak = -1.0;
  meter->over = 1.0;
  PaintAll();
  EXPECT_EQ(DrawnAt(30, 55), 0xffffff00u) << "the yellow zone below the level";
  EXPECT_EQ(DrawnAt(30, 90), 0xff0000ffu) << "blue";
  EXPECT_EQ(DrawnAt(30, 150), 0xff000080u) << "navy";
  EXPECT_NE(DrawnAt(30, 48), 0xffffff00u) << "faint above the level";
  EXPECT_NE(DrawnAt(30, 48), kBackground);
  EXPECT_EQ(DrawnAt(30, 22), 0xffff0000u) << "the over indicator";
  // -1 dB: 201 - trunc(173 * 59 / 66) = 47.
  EXPECT_EQ(DrawnAt(25, 47), 0xff7f7f7fu) << "the peak line";

  // Setting the range also drops the level and the over flag, even though the colours passed here
  // are the ones already in use. Code that sets both must set the level last.
  meter->SetRangeAndColours(0, 6, meter->zones[0], 0, meter->zones[1], -6, meter->zones[2], -12, meter->zones[3], -24,
                            meter->zones[4], -60, meter->overColour, meter->peakColour);
  EXPECT_EQ(meter->level, IMeterControl::kNoLevel);
  PaintAll();
  EXPECT_NE(DrawnAt(30, 150), 0xff000080u) << "an empty bar after a range change";
  EXPECT_NE(DrawnAt(30, 22), 0xffff0000u) << "the over flag cleared";
}

// A zone near black is lit brighter than its faint track; any other zone in its own colour.
TEST_F(MeterControls, DarkZonesStandOutFromTheirTrack) {
  // In the two rows that change, the brightest channel ends at 0x50: 0x30 is raised to it, and so
  // is 0. The rows whose brightest channel is already 0x58 or more come back as they were.
  const struct { uint32_t zone, lit; } cases[] = {
      {0x2B2C30, 0x4C4D50}, {0x000000, 0x505050}, {0x000080, 0x000080}, {0x505358, 0x505358}, {0xFF382D, 0xFF382D}};
  for (const auto& c : cases) {
    // The shift binds tighter than the mask, so each expression takes one byte of the packed
    // colour.
    const IArgbColour zone(255, c.zone >> 16 & 255, c.zone >> 8 & 255, c.zone & 255);
    const IArgbColour lit = IMeterControl::LitColour(zone);
    EXPECT_EQ(uint32_t(lit.R << 16 | lit.G << 8 | lit.B), c.lit) << std::hex << c.zone;
  }
  auto* meter = Add(new IMeterControl(plug, IBounds(20, 10, 40, 210), -1));
  const IArgbColour dark(255, 0x2B, 0x2C, 0x30);
  // One colour for all zones means that rows 180 and 120 differ only by being below or above the
  // level's row, 154.
  meter->SetRangeAndColours(0, 6, dark, 0, dark, -6, dark, -12, dark, -24, dark, -60, dark, dark);
  meter->level = -42.0;  // 201 - trunc(173 * 18 / 66) = 154
  PaintAll();
  EXPECT_EQ(DrawnAt(30, 180), 0xff4c4d50u) << "lit";
  const uint32_t track = DrawnAt(30, 120);
  // The track's red must lie more than 30 below the lit red of 0x4c, which is 76, so at most 45.
  EXPECT_LT((track >> 16 & 255) + 30, 0x4cu) << std::hex << track;
}

TEST_F(MeterControls, BarMeterTexts) {
  auto* meter = Add(new IMeterControl(plug, IBounds(20, 10, 40, 210), -1));
  // The level -143.95 still counts as no signal and -143.9 is the first shown as a number. With
  // showHeld set, the value text takes the held level, 1.5, in place of -2. In the offset row -20
  // + 23 = 3 and -10 + 23 = 13.
  struct Case {
    double level, peak, held, offset;
    int showHeld;
    const char* value;
    const char* peakText;
  } cases[] = {
      {-143.95, -143.95, -144, 0, 0, "---", ""},
      {-3, -1, -144, 0, 0, "-3.0", "-1.0"},
      {-2, 1.5, 1.5, 0, 1, "+1.5", "+1.5"},
      {-20, -10, -144, -23, 0, "+3.0", "+13.0"},  // shown against the offset
      {-143.9, -143.9, -144, 0, 0, "-143.9", "-143.9"},
  };
  for (const Case& c : cases) {
    // The range goes first since it resets the level; the other order would lose the values of the
    // row.
    meter->SetRangeAndColours(c.offset, 6, meter->zones[0], 0, meter->zones[1], -6, meter->zones[2], -12,
                              meter->zones[3], -24, meter->zones[4], -60, meter->overColour, meter->peakColour);
    meter->level = c.level;
    meter->peak = c.peak;
    meter->held = c.held;
    meter->showHeld = c.showHeld;
    char value[64], peak[64];
    meter->ValueText(value, sizeof value);
    meter->PeakText(peak, sizeof peak);
    EXPECT_STREQ(value, c.value);
    EXPECT_STREQ(peak, c.peakText);
  }
  // The last argument replaces the "---" shown when there is no signal, and an empty one leaves
  // the value text blank.
  meter->SetLabels(IArgbColour(), 11, "ML", 9, "");
  meter->level = -150;
  char value[64];
  meter->ValueText(value, sizeof value);
  EXPECT_STREQ(value, "");
}

TEST_F(MeterControls, BarMeterPressNotifiesItsIndex) {
  auto* silent = Add(new IMeterControl(plug, IBounds(20, 10, 40, 210), -1));
  auto* loud = Add(new IMeterControl(plug, IBounds(60, 10, 80, 210), 137));
  // Both flags are cleared first, so that a set flag afterwards can only come from the click.
  silent->pendingChange = loud->pendingChange = false;
  Click(30, 100);
  EXPECT_TRUE(plug->changes.empty());
  EXPECT_TRUE(silent->pendingChange) << "redrawn all the same";
  Click(70, 100);
  EXPECT_EQ(plug->changes, std::vector<int>{137});
  EXPECT_TRUE(loud->pendingChange);
}

// The share of the high colour is (ratio - lower) / (upper - lower), held between 0 and 1, and
// alpha is blended too. For ratio 9 and width 12 it is (9 - 6) / (18 - 6) = 0.25, so red is 50,
// blue 150 and alpha 55 + 50 = 105. Without a width both limits are 0 and the low colour comes
// back, although the ratio lies above them.
TEST(InterpolateColour, BlendsBetweenHalfAndOneAndAHalfWidths) {
  const IArgbColour high(255, 200, 100, 0), low(55, 0, 100, 200);
  struct Case {
    double ratio, width;
    IArgbColour out;
  } cases[] = {
      {12, 12, {155, 100, 100, 100}}, {6, 12, low},  {3, 12, low}, {18, 12, high},
      {30, 12, high},                 {9, 12, {105, 50, 100, 150}}, {5, 0, low},  // no width: no division
  };
  for (const Case& c : cases) EXPECT_EQ(InterpolateColour(high, low, 1.5 * c.width, 0.5 * c.width, c.ratio), c.out) << c.ratio;
}

// The range bar at (20, 10)-(40, 210): bar rows 28..201 as the bar meter's.
TEST_F(MeterControls, RangeBarShowsTheSpanAndTheRatioBand) {
  auto* bar = Add(new IDynaMeterControl(plug, IBounds(20, 10, 40, 210)));
  const IArgbColour guide(255, 0, 0, 0), main(255, 0, 200, 0), high(255, 255, 0, 0), low(255, 0, 0, 255);
  bar->SetRange(0, 6, -60, guide, main, high, low);
  char text[32];
  EXPECT_FALSE(bar->ValueText(text, sizeof text)) << "hidden after construction";
  PaintAll();
  EXPECT_NE(DrawnAt(30, 100), kBackground) << "the faint background";
  EXPECT_NE(DrawnAt(30, 100), 0xff00c800u);

  // In this mode the bar spans the two values and the text is their difference, -12 + 20 = 8.
  bar->visible = 1;
  bar->valueA = -20;
  bar->valueB = -12;
  PaintAll();
  ASSERT_TRUE(bar->ValueText(text, sizeof text));
  EXPECT_STREQ(text, "+8.0");
  // -12: 201 - trunc(173 * 48 / 66) = 76; -20: 201 - trunc(173 * 40 / 66) = 97.
  EXPECT_EQ(DrawnAt(21, 95), 0xff00c800u) << "the band";
  EXPECT_NE(DrawnAt(21, 99), 0xff00c800u) << "below it";
  EXPECT_NE(DrawnAt(21, 74), 0xff00c800u) << "above it";
  bar->valueB = -20;
  ASSERT_TRUE(bar->ValueText(text, sizeof text));
  EXPECT_STREQ(text, "0.0");

  // Here valueA is the ratio itself, shown as the text, and the band lies half of it to either
  // side of the reference: -24 - 6 = -30 up to -24 + 6 = -18. The ratio equals the nominal width,
  // so the colour is halfway between high and low.
  bar->mode = IDynaMeterControl::kPlr;
  bar->valueA = 12;
  bar->nominalWidth = 12;
  bar->reference = -24;
  PaintAll();
  ASSERT_TRUE(bar->ValueText(text, sizeof text));
  EXPECT_STREQ(text, "+12.0");
  // The band from -30 to -18 in the mid colour; guides at -18, -24 and -30.
  // -24: 201 - trunc(173 * 36 / 66) = 107; -27: 201 - trunc(173 * 33 / 66) = 115.
  EXPECT_EQ(DrawnAt(21, 115), 0xff7f007fu);
  EXPECT_EQ(DrawnAt(21, 107), 0xff000000u) << "the guide at the reference";

  // The band would run from -20 to 20, but the scale ends at 6. A ratio of 40 is past 1.5 times
  // the nominal width, so the band takes the high colour undiluted.
  bar->valueA = 40;  // past the top: cut at the bar's end
  bar->reference = 0;
  PaintAll();
  EXPECT_EQ(DrawnAt(21, 29), 0xffff0000u);
  bar->mode = 5;
  EXPECT_FALSE(bar->ValueText(text, sizeof text)) << "no value text in another mode";
}

}  // namespace
