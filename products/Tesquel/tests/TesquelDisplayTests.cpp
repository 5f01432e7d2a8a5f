// What Tesquel's editor shows of a measurement: the texts read-outs become, the units, titles and
// labels the settings choose, the refresh tick writing them into the controls of the slots, and
// the editor's scale and tooltips.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Tesquel/tests/TesquelRig.h"
#include "products/Tesquel/vector/TesquelControls.h"

using namespace tesquel;

namespace {

// The three tables call the formatting functions directly, with no plug-in instance. Only the
// first function gets a reference, a minimum and a presence flag; the peak-hold text and the bar
// position depend on the level alone.
TEST(TesquelReadoutText, FromValuesAndRules) {
  // The reference is subtracted only when relative is set: -20.0 against -23.0 gives "3.0", while
  // 85.0 keeps its value although the row has a reference of -108.0. The row of -17.25 fixes the
  // rounding: the number is exact in binary, so half-to-even yields -17.2 where half away from
  // zero would yield -17.3. NaN needs its own care, because a plain "below the minimum" comparison
  // is false for it.
  const struct {
    double value, reference;
    bool relative;
    double minimum;
    bool present;
    int decimals;
    const char* text;
  } kCases[] = {
      {-23.0, -23.0, false, -70, false, 1, "---"},   // nothing measured yet
      {-144.0, -23.0, false, -70, true, 1, "-inf"},  // below the minimum
      {-70.1, 0.0, true, -70, true, 1, "-inf"},      // the minimum holds before the reference
      {-70.0, 0.0, false, -70, true, 1, "-70.0"},
      {-23.0, -23.0, true, -70, true, 1, "0.0"},
      {-23.04, -23.0, true, -70, true, 1, "0.0"},  // never "-0.0"
      {-20.0, -23.0, true, -70, true, 1, "3.0"},
      {-17.25, 0.0, false, -143, true, 1, "-17.2"},
      {63.6, 0.0, false, 0, true, 0, "64"},
      {85.0, -108.0, false, -143, true, 1, "85.0"},
      {std::nan(""), 0.0, false, -143, true, 1, "-inf"},
  };
  for (const auto& c : kCases) {
    char text[kReadoutTextSize];
    FormatReadout(text, c.value, c.reference, c.relative, c.minimum, c.present, c.decimals);
    EXPECT_STREQ(text, c.text) << c.value << " " << c.reference;
  }
  // Numbers carry a leading space and "-inf" does not. The row of -143.96 shows that the floor
  // covers what would round to -144.0, not just -144.0 itself.
  const struct {
    double db;
    const char* text;
  } kPeaks[] = {{-144.0, "-inf"}, {-143.96, "-inf"}, {-3.04, " -3.0"}, {0.05, " 0.1"}, {-60.0, " -60.0"}};
  for (const auto& c : kPeaks) {
    char text[kReadoutTextSize];
    FormatPeakHold(text, c.db);
    EXPECT_STREQ(text, c.text) << c.db;
  }
  // The positions fit (db + 60) / 72 held to 0..1, so -24 dB gives 36 / 72 = 0.5. Levels under -60
  // dB stay at the bottom and levels over 12 dB at the top.
  const struct {
    double db, position;
  } kBars[] = {{-144.0, 0.0}, {-60.0, 0.0}, {-24.0, 0.5}, {0.0, 60.0 / 72.0}, {12.0, 1.0}, {30.0, 1.0}};
  for (const auto& c : kBars) EXPECT_DOUBLE_EQ(BarPosition(c.db), c.position) << c.db;
}

TEST(TesquelReadoutText, UnitsTitlesAndLabelsFollowTheSettings) {
  // With the offset on, the unit becomes the relative one: dBFS to dB, LUFS to LU, LKFS to LK. The
  // RMS rows have true peak switched on and still expect "Peak" and "dBFS", so that switch counts
  // for the other two types only.
  const struct {
    int type, mode, config;
    bool offset, truePeak;
    const char *unit, *title, *meterUnit;
    std::vector<const char*> labels;
  } kCases[] = {
      {kTypeRms, 0, 0, false, true, "dBov", "Peak", "dBFS", {"L", "R", "3", "4", "5", "6"}},
      {kTypeRms, 1, 4, false, true, "dBFS", "Peak", "dBFS", {"L", "R", "3", "4", "5", "6"}},
      {kTypeRms, 2, 0, true, true, "dB", "Peak", "dBFS", {"L", "R", "3", "4", "5", "6"}},
      {kTypeEbu, 0, 0, false, true, "LUFS", "True Peak", "dBTP", {"M", "", "", "", "", ""}},
      {kTypeEbu, 0, 2, true, false, "LU", "Peak", "dBFS", {"L", "R", "Ls", "Rs", "", ""}},
      {kTypeEbu, 0, 3, false, true, "LUFS", "True Peak", "dBTP", {"L", "R", "Ls", "Rs", "LFE", ""}},
      {kTypeDial, 0, 4, false, true, "LKFS", "True Peak", "dBTP", {"L", "R", "C", "LFE", "Ls", "Rs"}},
      {kTypeDial, 0, 1, true, false, "LK", "Peak", "dBFS", {"L", "R", "", "", "", ""}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.mode << " " << c.config << " " << c.offset);
    DisplayReadings r;
    r.type = c.type, r.rmsMode = c.mode, r.channelConfig = c.config, r.offset = c.offset, r.truePeakOn = c.truePeak;
    // A type's cells are contiguous and end where the next type's begin. For the last type this
    // asks FirstCellOf for one past the last type, which therefore has to return the end of the
    // cells.
    for (int cell = FirstCellOf(c.type); cell < FirstCellOf(c.type + 1); ++cell) {
      const char* unit = UnitTextOf(cell, r);
      // These cells have a unit that the settings change. The type's other cells must return null,
      // which tells them apart from a cell with an empty unit.
      const bool chosen = cell == kRmsIlCell || cell == kRmsMlCell || cell == kRmsMlMaxCell ||
                          (cell >= kEbuIlCell && cell <= kEbuMlMaxCell) || cell == kDialIlCell ||
                          cell == kDialSlCell || cell == kDialSlMaxCell;
      if (chosen) EXPECT_STREQ(unit, c.unit) << cell;
      else EXPECT_EQ(unit, nullptr) << cell;
    }
    EXPECT_STREQ(MeterTitleOf(r), c.title);
    EXPECT_STREQ(MeterUnitOf(r), c.meterUnit);
    // Unused channels must return an empty string, since EXPECT_STREQ tells "" from null. The
    // index into labels is unchecked, so a new row needs a label for each of the kMeterChannels.
    for (int k = 0; k < kMeterChannels; ++k) EXPECT_STREQ(ChannelLabelOf(k, r), c.labels[k]) << k;
  }
}

// A control that keeps what it is given, for the slots.
class KeptControl : public IControl {
 public:
  explicit KeptControl(IFxBase* plug) : IControl(plug, IBounds{0, 0, 10, 10}) {}
  bool Paint(IGraphics*) override { return true; }
  // Counts changes of text, not calls: a call with the text already kept leaves replaced as it
  // was, and so does a first call with "". The argument must not be null, because it is compared
  // with and assigned to a std::string.
  void SetText(const char* given) override {
    if (text != given) ++replaced;
    text = given;
  }
  std::string text;
  int replaced = 0;
};

// The editor's slots filled with kept controls, the type's groups with one control each.
struct SlottedEditor {
  // Overwrites the single slots with the indices of new controls but appends to the groups, so an
  // index already in a group stays ahead of the new one.
  explicit SlottedEditor(Tesquel& fx) : fx(fx) {
    ControlSlots& s = fx.slots;
    for (int cell = 0; cell < kReadoutCells; ++cell) s.readoutText[cell] = Add(), s.readoutUnitText[cell] = Add();
    s.meterTitleText = Add(), s.meterUnitText = Add();
    for (int k = 0; k < kMeterChannels; ++k) {
      s.meterBar[k] = Add(), s.meterOverLed[k] = Add(), s.dialMeterBar[k] = Add(), s.dialMeterOverLed[k] = Add();
      s.peakHoldText[k] = Add(), s.channelLabel[k] = Add();
    }
    for (int t = 0; t < 3; ++t) s.group[t].push_back(Add());
  }
  // The pointer goes to the editor and is not kept here; the returned index is what the slots
  // store and what At looks up.
  int Add() { return fx.editor->AddControl(new KeptControl(&fx)); }
  // The cast is unchecked, so pass only slots that the constructor filled with a KeptControl.
  KeptControl& At(int slot) { return *static_cast<KeptControl*>(fx.editor->GetControl(slot)); }
  Tesquel& fx;
};

// The refresh tick writes the newest measurement into the slots: the type's read-outs, units,
// labels and bars; the other types' groups hidden. An unchanged text is not replaced.
TEST_F(TesquelTest, TheRefreshTickWritesTheMeasurementIntoTheSlots) {
  TesquelRig rig;
  SlottedEditor e(*rig.fx);
  rig.fx->GuiOpened();
  // The offset makes the loudness read-outs relative to the reference level of -23, which is also
  // the level played below, so the expected reading is -23 - (-23) = 0.0.
  rig.Set(kType, kTypeEbu);
  rig.Set(kEbuOffset, 1);
  rig.Set(kEbuRefLevel, -23.0);
  rig.fx->GuiRefreshTick(nullptr);
  const ControlSlots& s = rig.fx->slots;
  EXPECT_EQ(e.At(s.readoutText[kEbuIlCell]).text, "---") << "nothing measured";
  // Before any signal the short-term value already counts as present but lies under its minimum,
  // hence "-inf", while the integrated value and the range are still absent and show "---".
  EXPECT_EQ(e.At(s.readoutText[kEbuSlCell]).text, "-inf");
  EXPECT_EQ(e.At(s.readoutText[kEbuLraCell]).text, "---");
  EXPECT_EQ(e.At(s.peakHoldText[0]).text, "-inf");

  rig.PlaySine(20.0, -23.0);
  rig.fx->GuiRefreshTick(nullptr);
  EXPECT_EQ(e.At(s.readoutText[kEbuIlCell]).text, "0.0");
  EXPECT_EQ(e.At(s.readoutText[kEbuSlCell]).text, "0.0");
  // The true peak maximum keeps its absolute value although the offset is on.
  EXPECT_EQ(e.At(s.readoutText[kEbuTpMaxCell]).text, "-23.0");
  EXPECT_EQ(e.At(s.readoutUnitText[kEbuIlCell]).text, "LU");
  EXPECT_EQ(e.At(s.meterTitleText).text, "True Peak");
  EXPECT_EQ(e.At(s.channelLabel[0]).text, "L");
  EXPECT_EQ(e.At(s.channelLabel[2]).text, "");
  EXPECT_EQ(e.At(s.peakHoldText[1]).text, " -23.0");
  // BarPosition(-23) is 37 / 72, about 0.514. The tolerance of 0.02 corresponds to 1.44 dB on the
  // 72 dB scale.
  EXPECT_NEAR(rig.fx->editor->GetControl(s.meterBar[0])->value, BarPosition(-23.0), 0.02);
  EXPECT_EQ(rig.fx->editor->GetControl(s.meterOverLed[0])->value, 0.0);
  EXPECT_TRUE(rig.fx->editor->GetControl(s.group[kTypeRms][0])->hidden);
  EXPECT_FALSE(rig.fx->editor->GetControl(s.group[kTypeEbu][0])->hidden);
  EXPECT_TRUE(rig.fx->editor->GetControl(s.group[kTypeDial][0])->hidden);

  // The count is taken after the first texts were written; another second at the same level keeps
  // the integrated loudness at 0.0, so the count must not rise.
  const int replaced = e.At(s.readoutText[kEbuIlCell]).replaced;
  rig.PlaySine(1.0, -23.0);
  rig.fx->GuiRefreshTick(nullptr);
  EXPECT_EQ(e.At(s.readoutText[kEbuIlCell]).replaced, replaced) << "the same text stays";

  // Over full scale: the lamp lights.
  rig.Set(kEbuGain, 12.0);
  // The gain of 12 dB lifts the sine from -6 to +6 dB, which puts the bar at 66 / 72 and crosses
  // full scale.
  rig.PlaySine(0.2, -6.0);
  rig.fx->GuiRefreshTick(nullptr);
  EXPECT_EQ(rig.fx->editor->GetControl(s.meterOverLed[0])->value, 1.0);
  EXPECT_NEAR(rig.fx->editor->GetControl(s.meterBar[0])->value, BarPosition(6.0), 0.02);

  rig.Set(kType, kTypeDial);
  rig.fx->GuiRefreshTick(nullptr);
  EXPECT_TRUE(rig.fx->editor->GetControl(s.group[kTypeEbu][0])->hidden);
  EXPECT_FALSE(rig.fx->editor->GetControl(s.group[kTypeDial][0])->hidden);
  // The unit is absolute again because the offset set above belongs to the EBU type, and the
  // integrated value is absent although signal was played under that type.
  EXPECT_EQ(e.At(s.readoutUnitText[kDialIlCell]).text, "LKFS");
  EXPECT_EQ(e.At(s.readoutText[kDialIlCell]).text, "---");
}

// The resize handle's drag scales by the geometric mean of the two stretches, within 0.5 to 3.0;
// a Control-click on the logo and the handle's double-click reset it to 1.0; the window follows
// at the next refresh tick.
TEST_F(TesquelTest, ScaleByDragAndReset) {
  TesquelRig rig;
  rig.fx->GuiOpened();
  Tesquel& fx = *rig.fx;
  EXPECT_EQ(fx.vectorGraphics.Count(), 63) << "the art comes with the instance";
  EXPECT_EQ(fx.vectorGraphics.GetItem(2)->Layer(0)->At(0)->scaleX, 1.0);
  // Plays one drag as the editor would: the distances go into the handle first, because the action
  // reads them, and the tick then resizes the window. The next drag thus starts from the size the
  // last one left.
  auto drag = [&fx](double dx, double dy) {
    fx.editor->mouseDown = true;
    fx.slots.resizeHandle->dragDx = static_cast<int>(dx), fx.slots.resizeHandle->dragDy = static_cast<int>(dy);
    fx.ApplyParameterChange(kResizeDrag);
    fx.GuiRefreshTick(nullptr);
    return fx.ParameterAt(kGuiScale)->value;
  };
  // Both stretches are 2, (616 + 616) / 616 and (352 + 352) / 352, and the root of their product
  // is 2.
  EXPECT_NEAR(drag(616, 352), 2.0, 1e-9);
  EXPECT_EQ(fx.editor->width, 1232);
  EXPECT_EQ(fx.editor->height, 704);
  EXPECT_NEAR(drag(-616, -352), 1.0, 1e-9) << "from 2.0 half the window back";
  EXPECT_NEAR(drag(5000, 5000), 3.0, 1e-9);
  // The window is 1848 wide at scale 3.0, so this drag makes the width stretch negative, about
  // -1.71. The root of the product would be NaN, and the result must still be the lower bound.
  EXPECT_NEAR(drag(-5000, -100), 0.5, 1e-9);
  EXPECT_NEAR(drag(0, 0), 0.5, 1e-9) << "no drag, no change";
  EXPECT_EQ(fx.editor->width, 308);

  // The two key states differ in the third argument alone. With it true the click leaves 0.5 in
  // place; with it false the scale is reset.
  fx.editor->lastKeys = IMouseKeys(true, false, true, true, false);
  fx.ApplyParameterChange(kResetScaleClick);
  EXPECT_NEAR(fx.ParameterAt(kGuiScale)->value, 0.5, 1e-9) << "not with Shift";
  fx.editor->lastKeys = IMouseKeys(true, false, false, true, false);
  fx.ApplyParameterChange(kResetScaleClick);
  EXPECT_NEAR(fx.ParameterAt(kGuiScale)->value, 1.0, 1e-9);
  fx.GuiRefreshTick(nullptr);
  EXPECT_EQ(fx.editor->width, 616);

  rig.Set(kGuiScale, 1.5);
  fx.GuiRefreshTick(nullptr);
  EXPECT_EQ(fx.editor->width, 924);
  fx.ApplyParameterChange(kResetScale);
  fx.GuiRefreshTick(nullptr);
  EXPECT_EQ(fx.editor->height, 352);
  EXPECT_FALSE(fx.SentValues(kGuiScale).empty()) << "the host hears the scale";
}

// The parameter is the source and the editor's flag a copy made by the tick, so the flag is read
// only after a tick.
TEST_F(TesquelTest, TooltipsFollowTheirParameterAtTheRefreshTick) {
  TesquelRig rig;
  rig.fx->GuiOpened();
  EXPECT_TRUE(rig.fx->editor->tooltips);
  rig.Set(kToggleTooltips, 0);
  rig.fx->GuiRefreshTick(nullptr);
  EXPECT_FALSE(rig.fx->editor->tooltips);
  rig.Set(kToggleTooltips, 1);
  rig.fx->GuiRefreshTick(nullptr);
  EXPECT_TRUE(rig.fx->editor->tooltips);
}

}  // namespace
