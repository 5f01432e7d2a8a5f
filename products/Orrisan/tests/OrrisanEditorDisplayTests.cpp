// The EQ display as Orrisan runs it: gestures on it edit the bands through the editor (so the
// host hears them), the parameters set its options, the measured post spectrum shows while a
// handle is dragged, and the editor opens and closes while audio runs.
#include <cmath>

#include "dsp/eq/display/EqBandEditor.h"
#include "framework/core/testing/HostCall.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Orrisan/tests/OrrisanEditorFixture.h"

using namespace orrisan;

namespace {

class OrrisanEditorDisplay : public OrrisanEditorTest {
 protected:
  void SetUp() override {
    OrrisanEditorTest::SetUp();
    Open();
  }
  IScope& Scope() { return *plugin->scope; }
};

// The cases that run threads, which the thread sanitizer runs too.
using OrrisanThreadsEditor = OrrisanEditorDisplay;

}  // namespace

TEST_F(OrrisanEditorDisplay, GesturesEditTheBandsThroughTheEditor) {
  IScope& s = Scope();
  const int b = 6;  // 1000 Hz
  SetFromHost(BandParam(b, kFilterActive), 1);
  Ticks(1);
  const int x = s.handleX[b], y = s.handleY[b];
  plugin->ClearCalls();
  // While the handle is dragged the display holds the drag, for the measured post spectrum.
  Hover(x, y);
  Press(x, y);
  Hover(x + 40, y - 30);
  EXPECT_EQ(s.bandDragHeld, 1);
  Release(x + 40, y - 30);
  EXPECT_EQ(s.bandDragHeld, 0);
  Ticks(1);
  EXPECT_GT(Value(BandParam(b, kFilterGain)), 3.0);
  EXPECT_GT(Value(BandParam(b, kFilterFreq)), 1100.0);
  EXPECT_EQ(plugin->bands.gain[b], RoundToDecimals(Value(BandParam(b, kFilterGain)), 2));
  EXPECT_EQ(plugin->bands.frequency[b], RoundToDecimals(Value(BandParam(b, kFilterFreq)), 3));
  EXPECT_FALSE(plugin->CallsOf(HostCallKind::BeginEdit).empty());
  EXPECT_NEAR(s.handleX[b], x + 40, 2);
  EXPECT_NEAR(s.handleY[b], y - 30, 2);

  // The band menu's solo is exclusive; Control and the wheel step the band's channel.
  SetFromHost(BandParam(2, kFilterActive), 1);
  SetFromHost(BandParam(2, kFilterSolo), 1);
  Ticks(1);
  Backend().AnswerMenu("Solo");
  Click(s.handleX[b], s.handleY[b], platform::MouseButton::Right);
  EXPECT_EQ(Value(BandParam(b, kFilterSolo)), 1);
  EXPECT_EQ(Value(BandParam(2, kFilterSolo)), 0);
  Hold(platform::kKeyControl, true);
  Wheel(s.handleX[b], s.handleY[b], -1);
  Hold(platform::kKeyControl, false);
  EXPECT_EQ(Value(BandParam(b, kFilterSource)), 1);

  // The wheel moves the Q; a hover lights the band's column; a double click switches it off and
  // its band switch shows it.
  const double q = Value(BandParam(b, kFilterQ));
  Wheel(s.handleX[b], s.handleY[b], -2);
  EXPECT_NE(Value(BandParam(b, kFilterQ)), q);
  Hover(s.handleX[b], s.handleY[b]);
  Ticks(1);
  EXPECT_EQ(Control(plugin->bandControls[b].frame)->value, 1.0);
  EXPECT_EQ(Control(plugin->bandControls[b + 1].frame)->value, 0.0);
  platform::InjectDoubleClick(*window, s.handleX[b], s.handleY[b]);
  EXPECT_EQ(Value(BandParam(b, kFilterActive)), 0);
  EXPECT_EQ(Control(plugin->bandControls[b].active)->value, 0.0);

  // Control and a press on the graph listen until the release.
  const int cx = (s.graph.left + s.graph.right) / 2, cy = s.graph.bottom - 60;
  Hold(platform::kKeyControl, true);
  Press(cx, cy);
  EXPECT_TRUE(plugin->listenOn);
  Release(cx, cy);
  Hold(platform::kKeyControl, false);
  EXPECT_FALSE(plugin->listenOn);
}

TEST_F(OrrisanEditorDisplay, TheParametersSetTheDisplaysOptions) {
  IScope& s = Scope();
  EXPECT_EQ(s.measuredBWhileDragging, 1);
  EXPECT_EQ(s.predictionFollowsCurveActive, 1);
  EXPECT_TRUE(s.BandEqForm());
  const struct {
    int param;
    double plain;
    int IScope::*option;
    int shown;
  } cases[] = {
      {kAb, 0, &IScope::curveActive, 0},          {kAb, 1, &IScope::curveActive, 1},
      {kPreFilterSpectrum, 0, &IScope::showSourceA, 0}, {kPostFilterSpectrum, 0, &IScope::showSourceB, 0},
      {kPredictivePostSpectrum, 1, &IScope::replaceBWithEq, 1}, {kShowReference, 1, &IScope::showReference, 1},
      {kAnalyzerShowGrid, 0, &IScope::gridShown, 0}, {kShowAddEqCurves, 0, &IScope::bandCurvesShown, 0},
      {kShowMusicalNote, 1, &IScope::noteReadout, 1}, {kEqCheatSheet, 7, &IScope::cheatSheetIndex, 7},
      {kSmoothSpectrumCurve, 2, &IScope::analyserMode, 2}, {kSpectrogramMode, 1, &IScope::colourStripMode, 1},
  };
  for (const auto& c : cases) {
    SetFromHost(c.param, c.plain);
    Ticks(1);
    EXPECT_EQ(s.*c.option, c.shown) << c.param;
  }
  SetFromHost(kSpectrumSlope, -4.5);
  SetFromHost(kRefAgv, 6.04);
  Ticks(1);
  EXPECT_DOUBLE_EQ(s.spectrumTilt, -4.5);
  EXPECT_NEAR(s.referenceLevel, 6.0, 1e-9);
  // The running curve, or at 9999 ("AVG") only the averaged one; the maximum with "Show Max".
  const struct {
    double speed;
    int showMax;
    uint8_t kinds[3];
  } speeds[] = {{1000, 0, {0, 1, 0}}, {9999, 0, {0, 0, 1}}, {9999, 1, {1, 0, 1}}, {0, 1, {1, 1, 0}}};
  for (const auto& c : speeds) {
    SetFromHost(kAnalyzerSpeed, c.speed);
    SetFromHost(kShowMax, c.showMax);
    Ticks(1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.sourceChannel[k], c.kinds[k]) << c.speed << " " << k;
  }
}

// The editor opened and closed twenty times while another thread processes audio as a host does.
TEST_F(OrrisanThreadsEditor, OpensAndClosesWhileAudioRuns) {
  Close();
  plugin->IFxWrapper::Setup(48000, 256);
  plugin->SetActive(true);
  RepeatWhileAudioRuns([&] {
    Open();
    Ticks(1);
    Drag(plugin->scope->handleX[6], plugin->scope->handleY[6], 3, -2);
    Close();
  });
  Open();
}
