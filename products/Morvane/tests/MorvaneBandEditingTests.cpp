// Band editing on the graph and the band panel through mouse input: the parameters each gesture
// changes, inside whole edits for the host, and the band view, handles and panel that follow.
#include <cmath>

#include "products/Morvane/tests/MorvaneEditorFixture.h"

using namespace morvane;

namespace {

class MorvaneBandEditing : public MorvaneEditorTest {
 public:
  void SetUp() override {
    MorvaneEditorTest::SetUp();
    SetFromHost(BandParam(kBand, kFilterActive), 1);
    plugin->ClearCalls();
  }
  int X() const { return plugin->scope->handleX[kBand]; }
  int Y() const { return plugin->scope->handleY[kBand]; }
  double Normalised(int index) const { return plugin->ParameterAt(index)->GetNormalized(); }

  static constexpr int kBand = 6;  // 1000 Hz
  static int P(int offset) { return BandParam(kBand, offset); }
};

// "AB" bypasses the equaliser: the graph draws its curve and handles as inactive, from a host's
// change and in an editor opened while it is on; the bands stay as they are.
TEST_F(MorvaneBandEditing, BypassDrawsTheCurveAndTheHandlesAsInactive) {
  EXPECT_EQ(plugin->scope->curveActive, 1);
  SetFromHost(kAb, 1);
  EXPECT_EQ(plugin->scope->curveActive, 0);
  EXPECT_EQ(Value(P(kFilterActive)), 1.0);
  Close();
  Open();
  EXPECT_EQ(plugin->scope->curveActive, 0);
  SetFromHost(kAb, 0);
  EXPECT_EQ(plugin->scope->curveActive, 1);
}

TEST_F(MorvaneBandEditing, DraggingAHandleMovesGainAndFrequency) {
  const double dbPerPixel = plugin->scope->dbPerPixel;
  Drag(X(), Y(), 0, -20);
  EXPECT_NEAR(Value(P(kFilterGain)), 20 * dbPerPixel, 0.02);
  EXPECT_NEAR(Value(P(kFilterFreq)), 1000, 1e-6);
  EXPECT_TRUE(WholeEdits(EditCalls(P(kFilterGain))));
  EXPECT_EQ(plugin->bands.gain[kBand], std::floor(Value(P(kFilterGain)) * 100 + 0.5) / 100);
  // The handle follows the gain.
  EXPECT_LT(Y(), plugin->scope->DbToY(0, 1 / (plugin->scope->eHi - plugin->scope->eLo)));

  // With Control only the frequency moves, a decade per graph width's share.
  plugin->ClearCalls();
  const double gain = Value(P(kFilterGain));
  const double decades = plugin->scope->decadesPerPixel;
  Hold(platform::kKeyControl, true);
  Drag(X(), Y(), 30, -10);
  Hold(platform::kKeyControl, false);
  EXPECT_EQ(Value(P(kFilterGain)), gain);
  EXPECT_NEAR(std::log10(Value(P(kFilterFreq))), 3 + 30 * decades, 1e-3);
  EXPECT_TRUE(WholeEdits(EditCalls(P(kFilterFreq))));
  EXPECT_TRUE(EditCalls(P(kFilterGain)).empty());
}

TEST_F(MorvaneBandEditing, DraggingACutMovesItsResonance) {
  SetFromHost(P(kFilterType), 1);  // "A-Low Cut"
  const double q = Value(P(kFilterQ));
  const double dbPerPixel = plugin->scope->dbPerPixel;
  const int pixels = static_cast<int>(std::lround(6 / dbPerPixel));
  Drag(X(), Y(), 0, -pixels);
  EXPECT_NEAR(Value(P(kFilterQ)) / q, std::pow(10.0, pixels * dbPerPixel / 20), 0.01);
  EXPECT_EQ(Value(P(kFilterGain)), 0);
}

TEST_F(MorvaneBandEditing, WheelStepsQAndWithModifiersTypeChannelAndSlope) {
  double before = Normalised(P(kFilterQ));
  Wheel(X(), Y(), 1);  // away from the user: more Q
  EXPECT_NEAR(Normalised(P(kFilterQ)) - before, 0.01, 1e-9);
  EXPECT_TRUE(WholeEdits(EditCalls(P(kFilterQ))));
  before = Normalised(P(kFilterQ));
  Hold(platform::kKeyShift, true);
  Wheel(X(), Y(), -1);
  Hold(platform::kKeyShift, false);
  EXPECT_NEAR(Normalised(P(kFilterQ)) - before, -0.001, 1e-9);

  // Control + Shift: the type, one step whatever the notches; away from the user stays at 0.
  Hold(platform::kKeyControl, true);
  Hold(platform::kKeyShift, true);
  Wheel(X(), Y(), 1);
  EXPECT_EQ(Value(P(kFilterType)), 0);
  Wheel(X(), Y(), -3);
  EXPECT_EQ(Value(P(kFilterType)), 1);
  Hold(platform::kKeyShift, false);
  Wheel(X(), Y(), -1);  // Control: the channel mode
  Hold(platform::kKeyControl, false);
  EXPECT_EQ(Value(P(kFilterSource)), 1);
  Hold(platform::kKeyAlt, true);
  Wheel(X(), Y(), -1);  // Alt: the slope of the cut
  Hold(platform::kKeyAlt, false);
  EXPECT_EQ(Value(P(kFilterSlope)), 1);
  EXPECT_EQ(plugin->bands.curveType[kBand], MapBandTypeToCurveType(1));
  EXPECT_EQ(plugin->bands.slope[kBand], 1);
  // A cut has no Q for the wheel.
  before = Value(P(kFilterQ));
  Wheel(X(), Y(), 1);
  EXPECT_EQ(Value(P(kFilterQ)), before);
}

TEST_F(MorvaneBandEditing, ClickSelectsDoubleClickSwitchesAndTheMenuEdits) {
  SetFromHost(kCurrentFilterNr, 2);
  Click(X(), Y());
  EXPECT_EQ(Value(kCurrentFilterNr), kBand);
  EXPECT_FALSE(Control(plugin->bandControls[kBand][0])->hidden);
  EXPECT_EQ(plugin->scope->selectedBand, kBand);

  Backend().AnswerMenu("Solo");
  Click(X(), Y(), platform::MouseButton::Right);
  EXPECT_EQ(Value(P(kFilterSolo)), 1);
  EXPECT_TRUE(WholeEdits(EditCalls(P(kFilterSolo))));
  Backend().AnswerMenu("D-Low Shelf");
  Click(X(), Y(), platform::MouseButton::Right);
  EXPECT_EQ(Value(P(kFilterType)), 13);
  EXPECT_TRUE(Control(plugin->bandControls[kBand][7])->greyed);  // no Q for that shelf
  SetFromHost(P(kFilterGain), 5);
  Backend().AnswerMenu("Reset");
  Click(X(), Y(), platform::MouseButton::Right);
  EXPECT_EQ(Value(P(kFilterType)), 0);
  EXPECT_EQ(Value(P(kFilterGain)), 0);
  EXPECT_EQ(Value(P(kFilterSolo)), 1);  // stays
  EXPECT_FALSE(Control(plugin->bandControls[kBand][7])->greyed);
  // With a modifier held the menu opens and nothing is done.
  Backend().AnswerMenu("Solo");
  Hold(platform::kKeyAlt, true);
  Click(X(), Y(), platform::MouseButton::Right);
  Hold(platform::kKeyAlt, false);
  EXPECT_EQ(Value(P(kFilterSolo)), 1);

  platform::InjectDoubleClick(*window, X(), Y());
  Release(X(), Y());
  EXPECT_EQ(Value(P(kFilterActive)), 0);
  EXPECT_EQ(plugin->bands.active[kBand], 0);
}

TEST_F(MorvaneBandEditing, ZoomButtonsStepBothScales) {
  const double eq = Value(kEqScale), g = Value(kGScale);
  Click(770, 403);  // zoom out
  EXPECT_EQ(Value(kEqScale), eq + 5);
  EXPECT_EQ(Value(kGScale), g + 5);
  EXPECT_DOUBLE_EQ(plugin->scope->zoomEq, (g + 5) / 100);
  EXPECT_DOUBLE_EQ(plugin->scope->zoomSpectrum, (g + 5) / 100);
  Click(770, 420);  // zoom in
  Click(770, 420);
  EXPECT_EQ(Value(kGScale), g - 5);
  EXPECT_TRUE(WholeEdits(EditCalls(kGScale)));
}

// The band panel's own gestures: the arrows step the current band, a solo switch turns the other
// bands' solos off; each parameter they change reaches the host as whole edits.
TEST_F(MorvaneBandEditing, PanelArrowsAndSoloReachTheHostAsWholeEdits) {
  Click(149, 363);  // next
  EXPECT_EQ(Value(kCurrentFilterNr), kBand + 1);
  Click(113, 363);  // previous
  Click(113, 363);
  EXPECT_EQ(Value(kCurrentFilterNr), kBand - 1);
  EXPECT_EQ(plugin->mirror.currentFilterNr, kBand - 1);
  EXPECT_TRUE(WholeEdits(EditCalls(kCurrentFilterNr)));

  SetFromHost(kCurrentFilterNr, kBand);
  SetFromHost(BandParam(2, kFilterSolo), 1);
  plugin->ClearCalls();
  Click(205, 365);  // the shown band's solo switch
  EXPECT_EQ(Value(P(kFilterSolo)), 1);
  EXPECT_EQ(Value(BandParam(2, kFilterSolo)), 0);
  EXPECT_TRUE(WholeEdits(EditCalls(P(kFilterSolo))));
  EXPECT_TRUE(WholeEdits(EditCalls(BandParam(2, kFilterSolo))));
}

// While it plays, the graph lights the region heard: a column on the pointer from its height down.
TEST_F(MorvaneBandEditing, ControlPressOnTheGraphAuditionsUntilRelease) {
  const auto drawn = [this](int x, int y) {
    plugin->scope->RefreshValue(false);
    Ticks(2);
    return graphics->DrawBitmap()->Pixel(x, y);
  };
  Hold(platform::kKeyControl, true);
  Hover(300, 150);
  const uint32_t below = drawn(300, 250), above = drawn(300, 120), beside = drawn(360, 250);
  Press(300, 150);
  EXPECT_TRUE(plugin->auditionOn);
  EXPECT_NEAR(plugin->auditionFrequency, plugin->scope->FrequencyAtX(300), 1e-6);
  EXPECT_LE(plugin->auditionGain, 30);
  EXPECT_NE(drawn(300, 250), below);
  EXPECT_EQ(drawn(300, 120), above);
  EXPECT_EQ(drawn(360, 250), beside);
  Release(300, 150);
  Hold(platform::kKeyControl, false);
  EXPECT_FALSE(plugin->auditionOn);
  EXPECT_EQ(drawn(300, 250), below);
}

}  // namespace
