// The display's geometry, scales, band types, note names and cheat sheets, without an editor.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/dsp/CEqBandFilter.h"
#include "framework/graphics/scope/CheatSheetGroup.h"
#include "framework/graphics/scope/FrequencyToNoteText.h"
#include "framework/graphics/scope/IScope.h"
#include "framework/graphics/scope/LevelColour.h"
#include "framework/graphics/scope/ScopeBandTypes.h"

namespace {

// The twelve-band products' display: 872 x 450, 10 Hz to 30 kHz.
struct Display {
  // The graph and axis expectations below rest on these bounds and on 10 and 30000 as the ends of
  // the frequency axis.
  IScope scope{nullptr, IBounds(0, 0, 872, 450), 132, 10, 30000, 48000};
  // Sixteen entries, more than the twelve the scope keeps, so a test can pass too large a count
  // and every index up to it still exists.
  int active[16] = {}, types[16] = {}, channels[16] = {}, slopes[16] = {}, solos[16] = {};
  double gains[16] = {}, freqs[16] = {}, qs[16] = {};

  Display() {
    // Usable defaults matter for Q above all: a Q of 0 counts as -360 dB and would put a handle
    // that follows Q far below the graph.
    for (int i = 0; i < 16; ++i) freqs[i] = 1000, qs[i] = 0.7;
  }
  // Fill the arrays before calling this; the handle positions are worked out from them here.
  void Bands(int count) { scope.SetBandData(count, active, types, gains, freqs, qs, channels, slopes, solos); }
};

TEST(IScopeGeometry, GraphRectangleAndStrips) {
  Display d;
  IScope& s = d.scope;
  // The margins are 8 pixels at the sides and 5 above and below, so 872 - 8 = 864 and 450 - 5 =
  // 445. The strips lie inside this rectangle, 32 pixels deep: 8 + 32 = 40, 864 - 32 = 832, 445 -
  // 32 = 413.
  EXPECT_EQ(s.graph, IBounds(8, 5, 864, 445));
  EXPECT_EQ(s.graphWidth, 856);
  EXPECT_EQ(s.graphHeight, 440);
  EXPECT_EQ(s.leftStrip, IBounds(8, 5, 40, 445));
  EXPECT_EQ(s.rightStrip, IBounds(832, 5, 864, 445));
  EXPECT_EQ(s.bottomStrip, IBounds(8, 413, 864, 445));

  // At 125 % the margins and metrics scale, the 32-pixel strips do not.
  s.SetScale(1.25, 1.25);
  // Fractions are cut off: the top margin is 5 x 1.25 = 6.25, hence 6, and the bottom edge 562 - 6
  // = 556. The right strip still starts 32 pixels in, at 1080 - 32 = 1048.
  s.SetBounds(IBounds(0, 0, 1090, 562));
  EXPECT_EQ(s.graph, IBounds(10, 6, 1080, 556));
  EXPECT_EQ(s.rightStrip, IBounds(1048, 6, 1080, 556));
  EXPECT_EQ(s.handleSize, 8);
  EXPECT_EQ(s.fontScale, 15);
  EXPECT_EQ(s.fontSmall, 16);
  EXPECT_EQ(s.fontPeak, 25);
  EXPECT_EQ(s.len67, 83);
  EXPECT_EQ(s.len32, 40);
}

TEST(IScopeGeometry, VisibleFrequencyRange) {
  struct Case {
    double fmin, fmax, zoom, offset, lo, hi;
  };
  // Zoom 1 shows the full range whatever the offset; zoom 0 leaves one octave, at the bottom for
  // offset 0 and at the top for offset 1. Offset 0.5 keeps the logarithmic middle: about 62.2 x
  // 4820.6 = 10 x 30000. The ends are cut to whole hertz, not rounded, so 99.6 becomes 99.
  const Case cases[] = {
      {10, 30000, 1.0, 0.0, 10, 30000}, {10, 30000, 1.0, 1.0, 10, 30000}, {10, 30000, 0.0, 0.0, 10, 20},
      {10, 30000, 0.0, 1.0, 15000, 30000}, {10, 30000, 0.5, 0.5, 62, 4820}, {10.7, 99.6, 1.0, 0.0, 10, 99},
  };
  for (const Case& c : cases) {
    IScope s(nullptr, IBounds(0, 0, 872, 450), 132, c.fmin, c.fmax, 48000);
    s.zoomFrequency = c.zoom;
    s.offsetFrequency = c.offset;
    // The zoom and offset are written as plain fields above, so the range has to be recomputed by
    // hand before it is read.
    s.UpdateFrequencyRange();
    EXPECT_EQ(s.fLo, c.lo) << c.zoom << " " << c.offset;
    EXPECT_EQ(s.fHi, c.hi) << c.zoom << " " << c.offset;
  }
}

TEST(IScopeGeometry, DbScalesAndGridSteps) {
  struct Case {
    double eqZoom, spectrumZoom, offset;
    double eLo, eHi, sLo, sHi;
    int fine, bold, label;
  };
  // The EQ axis is -60 .. +36 times the zoom, which at 0 still leaves 1/16: -3.75 .. 2.25. The
  // level axis shrinks around -48 instead, then moves by the offset: zoom 0.5 gives -72 .. -24,
  // and offset -10 makes that -82 .. -34.
  const Case cases[] = {
      {1.0, 1.0, 0, -60, 36, -96, 0, 12, 24, 12},      {0.0, 0.0, 0, -3.75, 2.25, -51, -45, 1, 3, 1},
      {0.0, 0.0, 6, -3.75, 2.25, -45, -39, 1, 3, 1},   {0.5, 0.5, -10, -30, 18, -82, -34, 6, 12, 6},
      {0.15, 2.0, 0, -9, 5.4, -144, 48, 3, 6, 3},      {0.44, 1.0, 0, -26.4, 15.84, -96, 0, 3, 6, 3},
      {0.8, 1.0, 0, -48, 28.8, -96, 0, 12, 24, 12},    {0.1, 1.0, 0, -6, 3.6, -96, 0, 1, 3, 1},
  };
  for (const Case& c : cases) {
    Display d;
    // A plain field, so it is set before the setter that computes the level axis from it.
    d.scope.spectrumOffset = c.offset;
    // "EQ Scale" zooms the EQ gain axis through SetSpectrumScale, "GScale" the spectrum level axis
    // through SetEqScale.
    d.scope.SetSpectrumScale(c.eqZoom);
    d.scope.SetEqScale(c.spectrumZoom);
    EXPECT_NEAR(d.scope.eLo, c.eLo, 1e-9) << c.eqZoom;
    EXPECT_NEAR(d.scope.eHi, c.eHi, 1e-9) << c.eqZoom;
    EXPECT_NEAR(d.scope.sLo, c.sLo, 1e-9) << c.spectrumZoom;
    EXPECT_NEAR(d.scope.sHi, c.sHi, 1e-9) << c.spectrumZoom;
    EXPECT_EQ(d.scope.fineStep, c.fine) << c.eqZoom;
    EXPECT_EQ(d.scope.boldStep, c.bold) << c.eqZoom;
    EXPECT_EQ(d.scope.labelStep, c.label) << c.eqZoom;
  }
}

TEST(IScopeGeometry, LevelLabelStepsAndTheViewSetters) {
  struct Case {
    double zoom;
    int step;
  };
  // These label steps have a ladder of their own, apart from the EQ grid's: 0.5 still gives 24
  // where 0.45 gives 12, and 9 occurs here but in no EQ row above.
  const Case cases[] = {{1.0, 24}, {0.5, 24}, {0.45, 12}, {0.35, 9}, {0.25, 6}, {0.1, 3}, {0.05, 1}};
  for (const Case& c : cases) {
    Display d;
    d.scope.SetEqScale(c.zoom);
    EXPECT_EQ(d.scope.levelLabelStep, c.step) << c.zoom;
  }
  // The view's offset lowers the level axis; the frequency share and offset move the range.
  Display d;
  d.freqs[0] = 1000;
  d.Bands(1);
  // A positive value is subtracted from both ends, -96 - 12.5 = -108.5, the opposite sense of
  // spectrumOffset, which is added.
  d.scope.SetLevelOffset(12.5);
  EXPECT_DOUBLE_EQ(d.scope.sLo, -108.5);
  EXPECT_DOUBLE_EQ(d.scope.sHi, -12.5);
  d.scope.SetFrequencyScale(0.5);
  d.scope.SetFrequencyOffset(0.5);
  EXPECT_EQ(d.scope.fLo, 62);
  EXPECT_EQ(d.scope.fHi, 4820);
  // The handle follows the new range without another Bands call. It is placed from the whole-hertz
  // ends: log10(1000/62) / log10(4820/62) = 0.6387, times 856 is 546.7, cut to 546 before the
  // margin of 8 is added, so x is 554.
  EXPECT_EQ(d.scope.handleX[0], 8 + int(std::log10(1000.0 / 62) / std::log10(4820.0 / 62) * 856));
}

TEST(IScopeGeometry, HandlePositionsByType) {
  struct Case {
    int type;
    double freq, gain, q;
    int x, y;
  };
  // At zoom 1 the EQ range is -60 .. +36: 0 dB lies 60/96 of 440 pixels above the bottom.
  const Case cases[] = {
      {0, 1000, 0, 0.7, 500, 170},      {0, 1000, 12, 0.7, 500, 115},    {16, 10, -24, 0.7, 8, 280},
      {7, 1000, 12, 0.7, 500, 170},     {8, 100, -12, 0.7, 254, 170},    {15, 1000, 12, 0.7, 500, 170},
      {1, 1000, 12, 1.4, 500, 143},     {10, 1000, 12, 0.7, 500, 170},   {3, 30000, 6, 0.7, 864, 143},
      {2, 1000, 0, 0.0, 500, 1820},     {42, 1000, 12, 0.7, 500, 170},
  };
  // Types 0, 3 and 16 stand at their gain: +12 dB is 72/96 of 440 = 330 pixels up, so y = 445 -
  // 330 = 115. Types 1 and 2 stand at their Q in dB: 1.4 is about +6 dB, y 143, and 0 is -360 dB,
  // which is not clamped to the graph and lands at 445 + 1375 = 1820. The unknown type 42 ignores
  // its gain and stays on the 0 dB line. A Q of 0.7 also means 0 dB, so a row at y 170 with that Q
  // does not tell a Q-driven height from a fixed one.
  for (const Case& c : cases) {
    Display d;
    d.types[0] = c.type;
    d.freqs[0] = c.freq;
    d.gains[0] = c.gain;
    d.qs[0] = c.q;
    d.Bands(1);
    const IScope& s = d.scope;
    EXPECT_EQ(s.handleX[0], c.x) << c.type << " " << c.freq;
    EXPECT_EQ(s.handleY[0], c.y) << c.type << " " << c.gain;
    // Both squares are centred on the handle, the hover one four times as wide, and they follow it
    // even when it lies outside the graph.
    EXPECT_EQ(s.handleHit[0], IBounds(c.x - 7, c.y - 7, c.x + 7, c.y + 7));
    EXPECT_EQ(s.handleHover[0], IBounds(c.x - 28, c.y - 28, c.x + 28, c.y + 28));
  }
  Display d;
  d.Bands(1);
  EXPECT_DOUBLE_EQ(d.scope.dbPerPixel, 96.0 / 440);
  EXPECT_DOUBLE_EQ(d.scope.decadesPerPixel, std::log10(3000.0) / 856);
}

TEST(IScopeGeometry, PixelConversionsAndTheMouse) {
  Display d;
  IScope& s = d.scope;
  // The conversions take the reciprocal of the axis span, in decades or in dB. For 1000 Hz, 2
  // decades x kx x 856 = 492.4, cut to 492, plus the margin of 8 gives 500.
  const double kx = 1 / std::log10(3000.0), ky = 1 / 96.0;
  EXPECT_EQ(s.FreqToX(10, kx), 8);
  EXPECT_EQ(s.FreqToX(1000, kx), 500);
  EXPECT_EQ(s.FreqToX(30000, kx), 864);
  EXPECT_EQ(s.DbToY(0, ky), 170);
  EXPECT_EQ(s.DbToY(36, ky), 5);
  EXPECT_EQ(s.DbToY(-60, ky), 445);
  EXPECT_LT(s.FreqToX(0, kx), -1000000);  // 0 Hz lies far left, and is still a number
  // Whole pixels make the way back inexact: x 500 is 492 pixels into the graph, about 996.6 Hz,
  // and one pixel is nearly 1 % in frequency.
  EXPECT_NEAR(s.FrequencyAtX(500), 1000, 5);
  EXPECT_DOUBLE_EQ(s.FrequencyAtX(8), 10);
  EXPECT_DOUBLE_EQ(s.EqDbAtY(170), 0);
  EXPECT_DOUBLE_EQ(s.EqDbAtY(445), -60);
}

TEST(IScopeGeometry, BandTablesHoldTwelveBands) {
  Display d;
  d.Bands(0);  // nothing moves while there are no bands
  EXPECT_EQ(d.scope.handleHit[0], IBounds());
  // The per-pixel scales belong to the same pass as the handles, so they too stay at zero without
  // bands.
  EXPECT_EQ(d.scope.dbPerPixel, 0.0);
  // Rising frequencies give neighbouring handles distinct places, which the comparison of the last
  // two table entries needs.
  for (int i = 0; i < 16; ++i) d.freqs[i] = 100.0 * (i + 1);
  d.Bands(16);  // more bands than the tables hold: the first twelve are shown
  EXPECT_EQ(d.scope.bandCount, IScope::kMaxBands);
  EXPECT_GT(d.scope.handleX[11], d.scope.handleX[10]);
  // A negative count is taken as none.
  d.Bands(-3);
  EXPECT_EQ(d.scope.bandCount, 0);
}

TEST(BandTypes, ParamValuesAndHeights) {
  // Codes 0 to 8 map to themselves, 9 to 15 move up by one (9 becomes 10), and 16 takes the value
  // 9 left free. The filter's mapping must stay the exact inverse, so a change to one needs the
  // same change in the other.
  const int values[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 9};
  for (int code = 0; code <= 16; ++code) {
    EXPECT_EQ(BandTypeToParamValue(code), values[code]) << code;
    EXPECT_EQ(MapBandTypeToCurveType(values[code]), code) << code;  // the filter's inverse
  }
  // Codes outside 0 .. 16 fall back to 0 rather than reporting an error.
  EXPECT_EQ(BandTypeToParamValue(-1), 0);
  EXPECT_EQ(BandTypeToParamValue(17), 0);

  // The result is 20 log10(|Q| / 0.7): 1.4 / 0.7 = 2 gives +6.02 dB, and -0.35 counts by its
  // magnitude, a half, so -6.02 dB. Zero gets a finite floor because its logarithm would be minus
  // infinity.
  EXPECT_NEAR(BandQInDb(1.4), 6.0206, 1e-4);
  EXPECT_NEAR(BandQInDb(-0.35), -6.0206, 1e-4);
  EXPECT_EQ(BandQInDb(0.0), -360.0);
  double h = 99;
  // The return value tells whether the type has a marker height at all; unknown type 17 has none.
  // Where there is one, type 4 uses the gain, 15 is fixed at 0 dB despite a gain of 5, and 11
  // gives 0 at Q 0.7, the Q that BandQInDb maps to 0 dB.
  EXPECT_FALSE(BandMarkerHeightDb(0, 5, 1, &h));
  EXPECT_FALSE(BandMarkerHeightDb(9, 5, 1, &h));
  EXPECT_FALSE(BandMarkerHeightDb(16, 5, 1, &h));
  EXPECT_FALSE(BandMarkerHeightDb(17, 5, 1, &h));
  EXPECT_TRUE(BandMarkerHeightDb(4, 5, 1, &h));
  EXPECT_EQ(h, 5);
  EXPECT_TRUE(BandMarkerHeightDb(15, 5, 1, &h));
  EXPECT_EQ(h, 0);
  EXPECT_TRUE(BandMarkerHeightDb(11, 5, 0.7, &h));
  EXPECT_NEAR(h, 0, 1e-12);
}

TEST(FrequencyToNoteText, NamesAndCents) {
  struct Case {
    double f;
    const char* note;
    const char* cents;
    int octave;
  };
  // The nearest semitone is named and the rest given in cents: 1000 Hz is 14.21 semitones above
  // A4, so B 5 and +21C. The name has a fixed width, with a space where a sharp would stand. Both
  // 10 and 20000 Hz are inside the range; beyond them, or for NaN, the texts are dashes and the
  // octave 0.
  const Case cases[] = {
      {440, "A 4", " +0C", 4},        {261.63, "C 4", " +0C", 4},   {1000, "B 5", "+21C", 5},
      {20000, "D#10", " +8C", 10},    {10, "D#-1", "+49C", -1},     {9.99, "---", "---", 0},
      {20000.01, "---", "---", 0},    {440 * std::pow(2.0, -40.0 / 1200), "A 4", "-40C", 4},
      {440 * std::pow(2.0, 1160.0 / 1200), "A 5", "-40C", 5},  // 40 cents below the next A
      {440 * std::pow(2.0, -5.0 / 1200), "A 4", " -5C", 4},   {27.5, "A 0", " +0C", 0},
      {466.16, "A#4", " +0C", 4},     {16.35, "C 0", " +0C", 0},   {std::nan(""), "---", "---", 0},
  };
  for (const Case& c : cases) {
    char note[kNoteTextSize], cents[kNoteTextSize];
    // No row expects 99, so a call that leaves the octave unwritten fails, the dashed rows
    // included.
    int octave = 99;
    EXPECT_STREQ(FrequencyToNoteText(c.f, note, cents, &octave), c.note) << c.f;
    EXPECT_STREQ(cents, c.cents) << c.f;
    EXPECT_EQ(octave, c.octave) << c.f;
  }
}

TEST(LevelColour, StopsAlongTheRange) {
  // The range and the value must be on the same scale, logarithms here. The function works with
  // plain numbers too, as the 0 .. 7 calls show, and values past either end take that end's
  // colour.
  const double lo = std::log(10.0), hi = std::log(22000.0);
  EXPECT_EQ(LevelColour(lo, hi, lo), IArgbColour(255, 231, 33, 75));
  EXPECT_EQ(LevelColour(lo, hi, lo - 5), IArgbColour(255, 231, 33, 75));
  EXPECT_EQ(LevelColour(lo, hi, hi), IArgbColour(255, 135, 45, 138));
  EXPECT_EQ(LevelColour(lo, hi, hi + 5), IArgbColour(255, 135, 45, 138));
  EXPECT_EQ(LevelColour(0, 7, 3.5), IArgbColour(255, 73, 167, 107));
  EXPECT_EQ(LevelColour(0, 7, 1.0), IArgbColour(255, 241, 111, 50));
}

TEST(CheatSheet, GroupsInTheirOrder) {
  Display d;
  const char* names[] = {"PianoKeys",  "General 1",       "General 2",       "Octaves", "Vocal",
                         "Bass Guitar", "Electric Guitar", "Acoustic Guitar", "Piano",   "Strings",
                         "Drums:Bass", "Drums:Snare",     "Drums:Tom",       "Drums:HiHat Cymbals"};
  // Parallel to the names above, so a new group needs an entry in both at the same place. The 108
  // piano keys are nine octaves of twelve, C0 to B8.
  const int counts[] = {108, 8, 9, 9, 6, 6, 5, 5, 7, 5, 5, 5, 4, 3};
  // Stops the test on a wrong count, before the loop asks for groups that may not exist.
  ASSERT_EQ(d.scope.CheatSheetGroupCount(), 14);
  for (int g = 0; g < 14; ++g) {
    EXPECT_STREQ(d.scope.CheatSheetGroupAt(g)->name.Get(), names[g]);
    EXPECT_EQ(d.scope.CheatSheetGroupAt(g)->Count(), counts[g]) << names[g];
  }
  const CheatSheetEntry* vocal = d.scope.CheatSheetGroupAt(4)->At(2);
  EXPECT_STREQ(vocal->name.Get(), "WORD CLARITY");
  EXPECT_STREQ(vocal->shortName.Get(), "WO");
  EXPECT_EQ(vocal->low, 800);
  EXPECT_EQ(vocal->high, 1500);
  EXPECT_EQ(vocal->key, 0);
  EXPECT_EQ(vocal->shown, 1);
  const CheatSheetEntry* octave8 = d.scope.CheatSheetGroupAt(3)->At(8);
  EXPECT_STREQ(octave8->name.Get(), "8");
  // Octave 8 ends at the pitch of C9, twice C8's 4186.01 Hz.
  EXPECT_EQ(octave8->high, 8372.02);
}

TEST(CheatSheet, PianoKeys) {
  struct Row {
    const char* name;
    double note, low, high, left, right;
    int black;
  };
  // The low and high ends lie a quarter tone either side of the note: 440 / 2^(1/24) = 427.47. The
  // drawn keys differ: seven white keys share the octave in equal logarithmic parts, starting at
  // C's low end, so each spans a ratio of 2^(1/7). A black key is as wide and centred on the joint
  // of its white neighbours: F#4 runs from 359.47 to 396.88 around 377.71, where F4 and G4 meet.
  const Row rows[] = {
      {"C0", 16.35, 15.88, 16.83, 15.88, 17.54, 0},         {"C#0/Db0", 17.32, 16.83, 17.83, 16.69, 18.43, 1},
      {"B0", 30.87, 29.99, 31.77, 28.77, 31.77, 0},         {"A4", 440, 427.47, 452.89, 417.03, 460.44, 0},
      {"F#4/Gb4", 369.99, 359.46, 380.84, 359.47, 396.88, 1}, {"B8", 7902.13, 7677.17, 8133.68, 7366.87, 8133.68, 0},
  };
  Display d;
  const CheatSheetGroup* piano = d.scope.CheatSheetGroupAt(0);
  for (const Row& r : rows) {
    const CheatSheetEntry* e = nullptr;
    for (int i = 0; i < piano->Count(); ++i)
      if (std::string(piano->At(i)->name.Get()) == r.name) e = piano->At(i);
    // A name that is not found ends the test here, before the null pointer is read.
    ASSERT_NE(e, nullptr) << r.name;
    EXPECT_NEAR(e->note, r.note, 0.011) << r.name;
    EXPECT_NEAR(e->low, r.low, 0.011) << r.name;
    EXPECT_NEAR(e->high, r.high, 0.011) << r.name;
    EXPECT_NEAR(e->keyLeft, r.left, 0.011) << r.name;
    EXPECT_NEAR(e->keyRight, r.right, 0.011) << r.name;
    EXPECT_EQ(e->black, r.black) << r.name;
    EXPECT_EQ(e->key, 1);
    EXPECT_STREQ(e->shortName.Get(), "");
  }
  // Per octave seven white keys, then the five black ones; neighbouring ranges meet.
  EXPECT_STREQ(piano->At(7)->name.Get(), "C#0/Db0");
  EXPECT_STREQ(piano->At(12)->name.Get(), "C1");
  // Compared exactly, without a tolerance: adjoining white keys must share the very same edge
  // value, so that no gap or overlap opens between them.
  for (int i = 0; i + 1 < 7; ++i) EXPECT_EQ(piano->At(i)->keyRight, piano->At(i + 1)->keyLeft);
}

}  // namespace
