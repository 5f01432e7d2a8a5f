// The band editor over the band layouts of the three equalisers that use it: twelve bands eight
// apart with slopes and 17 or 16 types, and six dynamic bands thirteen apart without slopes. Each
// case runs on every layout, through a headless editor in which a hidden control is bound to
// every parameter, as the products' editors bind theirs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dsp/eq/display/EqBandEditor.h"
#include "framework/core/testing/RecordingWrapper.h"
#include "framework/dsp/CEqBandFilter.h"
#include "framework/graphics/controls/IHiddenParameterControl.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/scope/IScope.h"
#include "platform/graphics/WindowSystem.h"

namespace {

// Maps a type value to the code the curves use. A value outside 0 to 2 falls back to 0, the peak,
// so the table is never read past its end; value 2, for example, gives 4.
int VarduneTypeCode(int value) {
  static constexpr int kCodes[] = {3, 0, 4};  // low shelf, peak, high shelf
  return value >= 0 && value < 3 ? kCodes[value] : 0;
}

// One product's layout with the ranges of its band parameters and where its view parameters lie.
struct Product {
  // The fields are filled by position in the functions below, so a new one must be added at the
  // same place in each initialiser. A view index of -1 means that the product has no such
  // parameter; the definitions and the tests that need it are then skipped.
  const char* name;
  EqBandLayout layout;
  int parameters;
  int typeCount, channelCount, slopeCount, activeMaximum;
  double frequencyMax;
  int bandPassType;  // a type value of a band pass, -1 where the product has none
  int gainType;      // a type value with a gain
  int frequencyScale, frequencyOffset, gainScale, dbOffset, eqScale, linkEq, showCurve, showOnlySelected;
};

// The layout without a frequency view, dB offset or curve switches. Its linkEq holds the
// kAlwaysLinked marker instead of a parameter index.
Product Morvane() {
  Product p{"Morvane", {}, 129, 17, 3, 4, 1, 20000, 7, 0, -1, -1, 127, -1, 126, EqViewLayout::kAlwaysLinked, -1, -1};
  p.layout.typeCode = &MapBandTypeToCurveType;
  return p;
}

// The only layout whose bands reach 48000 Hz. Its showCurve index 121 is the first of five
// switches in a row, 121 to 125.
Product Pellinor() {
  return {"Pellinor", {}, 141, 16, 5, 16, 1, 48000, 7, 0, 100, 101, 102, 103, 120, 119, 121, 127};
}

// The layout that departs from the default offsets: each band takes 13 parameters, with solo at
// offset 11, so the six bands cover 78. Slope is set to kNone, which keeps the constructor from
// defining it, and the active parameter runs to 2 rather than 1.
Product Vardune() {
  Product p{"Vardune", {}, 120, 3, 5, 0, 2, 20000, -1, 1, 82, 83, 84, 85, 94, 93, 99, 105};
  EqBandLayout& l = p.layout;
  l.stride = 13;
  l.bandCount = 6;
  l.active = 0, l.type = 1, l.channelMode = 2, l.frequency = 3, l.q = 4, l.gain = 5, l.solo = 11;
  l.slope = EqBandLayout::kNone;
  l.typeCode = &VarduneTypeCode;
  return p;
}

// Plays the product's part for the band editor: it owns the parameters, the band arrays and the
// view values, and its base records the calls made to the host so that the tests can count them.
class LayoutProduct : public RecordingWrapper {
 public:
  static constexpr int kMaxBands = 12;

  explicit LayoutProduct(const Product& p) : RecordingWrapper(p.parameters, "2-2"), product(p) {
    // Every parameter first gets a plain 0 to 1 range, because the layouts leave gaps and the
    // fixture binds a control to each index. The definitions that follow replace it where the
    // layout has a use for the parameter.
    for (int i = 0; i < p.parameters; ++i) ParameterAt(i)->DefineDouble("Spare", 0, 0, 1, 0.01);
    const EqBandLayout& l = p.layout;
    for (int b = 0; b < l.bandCount; ++b) {
      ParameterAt(l.Param(b, l.active))->DefineInt("Active", 0, 0, p.activeMaximum);
      ParameterAt(l.Param(b, l.type))->DefineEnum("Type", 0, p.typeCount);
      ParameterAt(l.Param(b, l.channelMode))->DefineEnum("ChMode", 0, p.channelCount);
      if (l.slope != EqBandLayout::kNone) ParameterAt(l.Param(b, l.slope))->DefineEnum("Slope", 0, p.slopeCount);
      ParameterAt(l.Param(b, l.gain))->DefineDouble("Gain", 0, -48, 48, 0.01, "dB");
      // The default differs from band to band, 100 Hz for band 0 and 600 Hz for band 5, so a reset
      // that used another band's default would show.
      ParameterAt(l.Param(b, l.frequency))->DefineDouble("Freq", 100.0 * (b + 1), 10, p.frequencyMax, 0.001, "Hz");
      ParameterAt(l.Param(b, l.frequency))->PrepareLogMapping();
      ParameterAt(l.Param(b, l.q))->DefineDouble("Q", 0.7, 0.01, 100, 0.001);
      ParameterAt(l.Param(b, l.q))->PrepareLogMapping();
      ParameterAt(l.Param(b, l.solo))->DefineInt("Solo", 0, 0, 1);
    }
    // Skips a parameter the product lacks. The upper limit of 100 is also the default of the
    // scales, so they start at their maximum and can at first only be stepped down.
    auto percent = [&](int index, const char* name, double initial, double minimum) {
      if (index >= 0) ParameterAt(index)->DefineDouble(name, initial, minimum, 100, 1, "%");
    };
    percent(p.frequencyScale, "FScale", 100, 1);
    percent(p.frequencyOffset, "FOffset", 30, 0);
    percent(p.gainScale, "GScale", 100, 1);
    percent(p.eqScale, "EQ Scale", 100, 1);
    if (p.dbOffset >= 0) ParameterAt(p.dbOffset)->DefineDouble("DBOffset", 0, -60, 60, 0.1, "dB");
    if (p.linkEq >= 0) ParameterAt(p.linkEq)->DefineBool("Link EQ", true);
    for (int k = 0; p.showCurve >= 0 && k < 5; ++k) ParameterAt(p.showCurve + k)->DefineBool("Show Curve", k == 0);
    if (p.showOnlySelected >= 0) ParameterAt(p.showOnlySelected)->DefineBool("Show only selected curve", false);
    // Fills the arrays from the defaults just defined, so they are valid before the display and
    // the band editor are given them.
    ReadBands();
  }

  // Copies the parameters into the arrays that the band editor and the display work from. A
  // negative setting index reads as 0 without touching a parameter. Types pass through the
  // layout's typeCode where there is one, so types[] holds curve codes and not parameter values.
  void ReadBands() {
    const EqBandLayout& l = product.layout;
    auto value = [&](int b, int setting) { return setting < 0 ? 0.0 : ParameterAt(l.Param(b, setting))->value; };
    for (int b = 0; b < l.bandCount; ++b) {
      active[b] = int(value(b, l.active));
      const int type = int(value(b, l.type));
      types[b] = l.typeCode ? l.typeCode(type) : type;
      channels[b] = int(value(b, l.channelMode));
      slopes[b] = int(value(b, l.slope));
      gains[b] = value(b, l.gain);
      freqs[b] = value(b, l.frequency);
      qs[b] = value(b, l.q);
      solos[b] = int(value(b, l.solo));
    }
  }

  EqBandArrays Arrays() { return {active, types, channels, slopes, gains, freqs, qs, solos}; }
  // Pairs each view parameter's index with the address of the member that mirrors it, so this
  // object must outlive the band editor built from it.
  EqViewLayout View() {
    EqViewLayout v;
    v.frequencyScale = {product.frequencyScale, &frequencyScale};
    v.frequencyOffset = {product.frequencyOffset, &frequencyOffset};
    v.gainScale = {product.gainScale, &gainScale};
    v.dbOffset = {product.dbOffset, &dbOffset};
    v.eqScale = {product.eqScale, &eqScale};
    v.linkEq = product.linkEq;
    v.showCurve = product.showCurve;
    v.showCurveFlags = showCurve;
    v.showOnlySelected = product.showOnlySelected;
    return v;
  }

  // A host or state change: the bands follow as the products' parameter-change operations do.
  void Set(int index, double plain) {
    const double normalised = ParameterAt(index)->PlainToNormalized(plain);
    SetParameterFromHost(index, normalised);
    // Once an editor is connected, its controls must follow the host's value too, since the band
    // editor's writes go through the control bound to a parameter.
    if (editor) editor->ReceiveParameterValue(index, normalised, true);
    ReadBands();
  }

  Product product;
  // Sized for the largest layout. ReadBands fills only the first bandCount entries, so with six
  // bands the other six hold no value.
  int active[kMaxBands], types[kMaxBands], channels[kMaxBands], slopes[kMaxBands], solos[kMaxBands];
  double gains[kMaxBands], freqs[kMaxBands], qs[kMaxBands];
  // ReadBands does not touch the view values, so these initial ones must repeat the defaults that
  // the constructor defines.
  double frequencyScale = 100, frequencyOffset = 30, gainScale = 100, dbOffset = 0, eqScale = 100;
  int showCurve[5] = {1, 0, 0, 0, 0};
};

class EqBandEditorTest : public ::testing::TestWithParam<Product> {
 public:
  // The order matters: the controls and the scope join the editor before it is connected to the
  // product, and the band editor comes last because it needs the product's arrays and the finished
  // scope.
  void SetUp() override {
    platform::SetWindowBackend(nullptr);
    plug = new LayoutProduct(GetParam());
    editor = new IGraphicsWin(plug, 872, 450, 25);
    for (int i = 0; i < GetParam().parameters; ++i) editor->AddControl(new IHiddenParameterControl(plug, i));
    scope = new IScope(plug, IBounds(0, 0, 872, 450), 200, 10, 30000, 48000);
    editor->AddControl(scope);
    plug->ConnectGraphics(editor);
    const EqBandLayout& l = GetParam().layout;
    // The scope gets the same arrays as the band editor, so an edit shows in both. The order
    // differs from that of Arrays(): gains, frequencies and Qs come before the channels here.
    scope->SetBandData(l.bandCount, plug->active, plug->types, plug->gains, plug->freqs, plug->qs, plug->channels,
                       plug->slopes, plug->solos);
    bandEditor = new EqBandEditor(*plug, l, plug->Arrays(), plug->View());
    bandEditor->AttachDisplay(scope);
  }
  void TearDown() override {
    // The band editor goes first, as it refers to the product and the scope. The fixture deletes
    // neither the editor nor the scope itself.
    delete bandEditor;
    delete plug;
    platform::SetWindowBackend(nullptr);
  }

  const EqBandLayout& Layout() const { return GetParam().layout; }
  int Param(int band, int setting) const { return Layout().Param(band, setting); }
  double Value(int index) const { return plug->ParameterAt(index)->value; }
  // The band editor takes the display's hit band as the selected one, so setting it stands in for
  // a click.
  void Select(int band) { scope->hitBand = band; }
  // What the host heard of a parameter: begin, value, end.
  int WholeEditsOf(int index) const {
    // Compares the three counts, not their order. One begin, value and end give 1, no calls give
    // 0, and a begin and end without a value give -1.
    int begins = 0, values = 0, ends = 0;
    for (const HostCall& call : plug->Calls()) {
      if (call.index != index) continue;
      begins += call.kind == HostCallKind::BeginEdit;
      values += call.kind == HostCallKind::SendValue;
      ends += call.kind == HostCallKind::EndEdit;
    }
    return begins == values && values == ends ? values : -1;
  }

  LayoutProduct* plug = nullptr;
  IGraphicsWin* editor = nullptr;
  IScope* scope = nullptr;
  EqBandEditor* bandEditor = nullptr;
};

TEST_P(EqBandEditorTest, TypeStepsStopAtTheEndsOfTheRange) {
  const int last = GetParam().typeCount - 1;
  plug->Set(Param(2, Layout().type), last);
  Select(2);
  scope->step = 1;  // towards the user: up
  // At the end of the range the value stays, yet the edit still names the band and asks for the
  // display.
  const EqBandEdit edit = bandEditor->StepBandType();
  EXPECT_EQ(Value(Param(2, Layout().type)), last);
  EXPECT_TRUE(edit.displayChanged);
  EXPECT_EQ(edit.band, 2);
  EXPECT_FALSE(edit.dspChanged);  // the band is off

  plug->Set(Param(2, Layout().type), 0);
  scope->step = -1;
  bandEditor->StepBandType();
  EXPECT_EQ(Value(Param(2, Layout().type)), 0);
  scope->step = 3;  // several notches are one step
  bandEditor->StepBandType();
  EXPECT_EQ(Value(Param(2, Layout().type)), 1);
  EXPECT_EQ(plug->types[2], Layout().typeCode ? Layout().typeCode(1) : 1);
  // The host heard the one change; the steps that stayed at an end sent no value.
  int sent = 0;
  // The two Set calls on this parameter must not count here: they stand for changes by the host,
  // not for values sent to it.
  for (const HostCall& call : plug->CallsOf(HostCallKind::SendValue)) sent += call.index == Param(2, Layout().type);
  EXPECT_EQ(sent, 1);
}

TEST_P(EqBandEditorTest, AVerticalDragMovesGainsAndCutsButNotBandPasses) {
  Select(1);
  plug->Set(Param(1, Layout().active), 1);
  scope->dragDy = -10;
  plug->Set(Param(1, Layout().type), GetParam().gainType);
  EqBandEdit edit = bandEditor->DragBandGainOrQ(false);
  // The gain parameter has steps of 0.01 dB, so one rounding can be off by 0.005. The second check
  // below follows two roundings and allows about twice as much.
  EXPECT_NEAR(plug->gains[1], 10 * scope->dbPerPixel, 0.006);
  EXPECT_TRUE(edit.dspChanged && edit.displayChanged);
  bandEditor->DragBandGainOrQ(true);  // fine: a tenth
  EXPECT_NEAR(plug->gains[1], 11 * scope->dbPerPixel, 0.011);

  if (GetParam().bandPassType < 0) return;
  plug->Set(Param(1, Layout().type), GetParam().bandPassType);
  // Read after the type change, so that the comparison covers the drag alone.
  const double gain = Value(Param(1, Layout().gain)), q = Value(Param(1, Layout().q));
  edit = bandEditor->DragBandGainOrQ(false);
  EXPECT_FALSE(edit.Any());
  EXPECT_EQ(Value(Param(1, Layout().gain)), gain);
  EXPECT_EQ(Value(Param(1, Layout().q)), q);
}

TEST_P(EqBandEditorTest, InvertingAllGainsReachesInactiveBands) {
  const EqBandLayout& l = Layout();
  for (int b = 0; b < l.bandCount; ++b) {
    plug->Set(Param(b, l.type), GetParam().gainType);
    plug->Set(Param(b, l.gain), 3.0 + b);
    // The case rests on every band being off; an active one would explain the dspChanged expected
    // below.
    ASSERT_EQ(plug->active[b], 0);
  }
  const EqBandEdit edit = bandEditor->InvertAllBandGains();
  for (int b = 0; b < l.bandCount; ++b) {
    // Each band has a gain of its own, 3 dB for band 0 and 8 dB for band 5, so a value written to
    // the wrong band would show.
    EXPECT_DOUBLE_EQ(Value(Param(b, l.gain)), -3.0 - b) << b;
    EXPECT_DOUBLE_EQ(plug->gains[b], -3.0 - b) << b;
  }
  EXPECT_TRUE(edit.dspChanged && edit.displayChanged);
  // Band -1 stands for all bands, as the edit touched more than one.
  EXPECT_EQ(edit.band, -1);
}

TEST_P(EqBandEditorTest, ChannelModeSwitchesFollowTheActiveBands) {
  const Product& p = GetParam();
  // This also keeps out the layout with only three channel modes, where the modes 3 and 4 set
  // below would be out of range.
  if (p.showCurve < 0) GTEST_SKIP() << p.name << " has no curve switches";
  const EqBandLayout& l = Layout();
  plug->Set(Param(0, l.active), 1);
  plug->Set(Param(0, l.channelMode), 1);
  plug->Set(Param(3, l.active), 1);
  plug->Set(Param(3, l.channelMode), 4);
  plug->Set(Param(4, l.channelMode), 3);  // off: no switch of its own
  // With every curve shown, band -1 syncs from all active bands.
  bandEditor->SyncChannelModeDisplayParams(-1);
  // Bands 0 and 3 are on with modes 1 and 4, which gives switches 1 and 4. Switch 0, on by
  // default, must be cleared.
  const int expected[5] = {0, 1, 0, 0, 1};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(Value(p.showCurve + k), expected[k]) << k;
    EXPECT_EQ(plug->showCurve[k], expected[k]) << k;
    EXPECT_EQ(scope->channelCurveShown[k], expected[k]) << k;
  }
  // Only the selected curve: band -1 clears all, an inactive band changes nothing.
  plug->Set(p.showOnlySelected, 1);
  // Band 4 is off, so the switches stay at 0, 1, 0, 0, 1. Band 3 is on with mode 4, so the next
  // call keeps switch 4 and clears switch 1.
  bandEditor->SyncChannelModeDisplayParams(4);
  EXPECT_EQ(Value(p.showCurve + 4), 1);
  bandEditor->SyncChannelModeDisplayParams(3);
  EXPECT_EQ(Value(p.showCurve + 4), 1);
  EXPECT_EQ(Value(p.showCurve + 1), 0);
  bandEditor->SyncChannelModeDisplayParams(-1);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(Value(p.showCurve + k), 0) << k;
}

TEST_P(EqBandEditorTest, MoveOutResetsTheBandAndSwitchesItOff) {
  const EqBandLayout& l = Layout();
  // Band 5 is the last one that every layout has.
  plug->Set(Param(5, l.active), 1);
  plug->Set(Param(5, l.gain), 7.5);
  plug->Set(Param(5, l.q), 3.0);
  plug->Set(Param(5, l.channelMode), 2);
  Select(5);
  const EqBandEdit edit = bandEditor->MoveSelectedBandOut();
  EXPECT_EQ(Value(Param(5, l.active)), 0);
  EXPECT_EQ(plug->active[5], 0);
  // The frequency goes to the top of the band's range, 20000 or 48000 Hz depending on the layout,
  // while gain, Q and channel mode return to their defaults.
  EXPECT_DOUBLE_EQ(plug->freqs[5], std::min(48000.0, GetParam().frequencyMax));
  EXPECT_DOUBLE_EQ(plug->gains[5], 0);
  EXPECT_DOUBLE_EQ(plug->qs[5], 0.7);
  EXPECT_EQ(plug->channels[5], 0);
  EXPECT_TRUE(edit.dspChanged);  // it was on
  EXPECT_EQ(edit.band, 5);
}

TEST_P(EqBandEditorTest, WithoutABoundControlAWriteLeavesTheState) {
  const EqBandLayout& l = Layout();
  const int index = Param(2, l.gain);
  // The loop relies on GetControl returning null past the last control.
  for (int i = 0; IControl* control = editor->GetControl(i); ++i)
    if (control->paramIndex == index) control->paramIndex = -1;  // nothing is bound to it any more
  plug->Set(Param(2, l.type), GetParam().gainType);
  plug->Set(index, 4.0);
  plug->ClearCalls();
  Select(2);
  scope->dragDy = -30;
  bandEditor->DragBandGainOrQ(false);
  // The drag would have raised the gain. Parameter and array must both keep 4.0, since a change to
  // only one of them would set the two apart.
  EXPECT_EQ(Value(index), 4.0);
  EXPECT_EQ(plug->gains[2], 4.0);
}

TEST_P(EqBandEditorTest, ViewZoomsStayInTheirRangeAndReachTheDisplay) {
  const Product& p = GetParam();
  if (p.frequencyScale < 0) GTEST_SKIP() << p.name << " has no frequency view";
  bandEditor->ZoomFrequencyView(false);  // in: + 5, already at the maximum
  EXPECT_EQ(Value(p.frequencyScale), 100);
  EXPECT_EQ(plug->frequencyScale, 100);
  bandEditor->ZoomFrequencyView(true);
  EXPECT_EQ(Value(p.frequencyScale), 95);
  // The display takes fractions where the parameters are percentages: 95 becomes 0.95 and the
  // untouched offset of 30 becomes 0.3.
  EXPECT_DOUBLE_EQ(scope->zoomFrequency, 0.95);
  EXPECT_DOUBLE_EQ(scope->offsetFrequency, 0.3);

  scope->dragDy = 7;  // down: the offset falls by GScale / 100 per pixel
  bandEditor->ScrollGainView();
  EXPECT_DOUBLE_EQ(plug->dbOffset, -7);
  // The display's offset has the opposite sign to the parameter: -7 dB there is 7 here.
  EXPECT_DOUBLE_EQ(scope->spectrumOffset, 7);
  bandEditor->ResetGainView();
  EXPECT_DOUBLE_EQ(plug->dbOffset, 0);

  // Linked, the EQ axis follows "GScale"; unlinked, "EQ Scale".
  bandEditor->StepGainScale(true);
  EXPECT_DOUBLE_EQ(scope->zoomSpectrum, 0.95);
  EXPECT_DOUBLE_EQ(scope->zoomEq, 0.95);
  plug->Set(p.linkEq, 0);
  bandEditor->StepEqScale(true);
  EXPECT_DOUBLE_EQ(plug->eqScale, 95);
  // The linked step left "EQ Scale" at 100, so the first unlinked step only brings it to 95, where
  // the axis already stood. The second, to 90, shows that the EQ axis now moves alone.
  bandEditor->StepEqScale(true);
  EXPECT_DOUBLE_EQ(scope->zoomEq, 0.9);
  EXPECT_DOUBLE_EQ(scope->zoomSpectrum, 0.95);
}

TEST_P(EqBandEditorTest, ResetAndWheelQKeepTheirDecimals) {
  const EqBandLayout& l = Layout();
  plug->Set(Param(0, l.type), GetParam().gainType);
  plug->Set(Param(0, l.q), 1.23456);
  plug->Set(Param(0, l.frequency), 1234.56789);
  Select(0);
  scope->step = -1;  // away from the user: Q up
  bandEditor->WheelBandQ(false);
  EXPECT_GT(plug->qs[0], 1.23456);
  // The array holds the parameter's value rounded to three decimals; 1.23456, for example, would
  // become 1.235.
  EXPECT_DOUBLE_EQ(plug->qs[0], std::floor(Value(Param(0, l.q)) * 1000 + 0.5) / 1000);
  bandEditor->ResendSelectedBand();
  // The call leaves the band at the defaults from the constructor, 100 Hz for band 0 and a Q of
  // 0.7, not at the values set above.
  EXPECT_DOUBLE_EQ(plug->freqs[0], 100);
  EXPECT_DOUBLE_EQ(plug->qs[0], 0.7);
  // The frequency reaches the host as one complete edit; the earlier Set does not count.
  EXPECT_EQ(WholeEditsOf(Param(0, l.frequency)), 1);
}

// The name becomes the suffix of each test, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Layouts, EqBandEditorTest, ::testing::Values(Morvane(), Pellinor(), Vardune()),
                         [](const ::testing::TestParamInfo<Product>& info) { return std::string(info.param.name); });

TEST(EqBandEdit, TwoBandsOfOneGestureConcernAll) {
  EqBandEdit a;
  a.Merge(EqBandEdit{false, true, 3});
  EXPECT_EQ(a.band, 3);
  // An edit with nothing in it must not disturb the band already noted.
  a.Merge(EqBandEdit{});
  EXPECT_EQ(a.band, 3);
  a.Merge(EqBandEdit{true, true, 3});
  EXPECT_EQ(a.band, 3);
  EXPECT_TRUE(a.dspChanged);
  // A second band cannot be named beside the first, so the merged edit widens to -1, all bands.
  a.Merge(EqBandEdit{false, true, 4});
  EXPECT_EQ(a.band, -1);
}

}  // namespace
