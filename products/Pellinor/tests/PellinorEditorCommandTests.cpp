// What the editor's commands and the display's gestures do: the zoom and reset buttons, the
// reference files through the analyser menu's dialogs, the band and view editing on the display,
// and the reference curve over the analyser's bins.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "dsp/eq/ReferenceCapture.h"
#include "framework/graphics/scope/IScope.h"
#include "products/Pellinor/dsp/ReferenceFile.h"
#include "products/Pellinor/tests/PellinorEditorFixture.h"

using namespace pellinor;

namespace {

class PellinorEditorCommands : public PellinorEditorTest {
 protected:
  void SetUp() override {
    PellinorEditorTest::SetUp();
    Open();
  }
  // A choice of the analyser menu, after its dialog when it has one.
  void ChooseFromAnalyserMenu(const char* entry) {
    Backend().AnswerMenu(entry);
    Click(780, 95);
  }
  IScope& Scope() { return *plugin->scope; }
};

}  // namespace

TEST_F(PellinorEditorCommands, EqZoomButtonsStepTheEqScaleAndWithTheLinkTheGainScale) {
  SetFromHost(kLinkEq, 0);
  SetFromHost(kEqScale, 98);
  ClickOn(plugin->displayButtonControls[0]);  // EQ zoom out
  EXPECT_EQ(Value(kEqScale), 100);
  ClickOn(plugin->displayButtonControls[0]);
  EXPECT_EQ(Value(kEqScale), 100);
  EXPECT_EQ(Value(kGScale), 100);
  EXPECT_NEAR(Scope().zoomSpectrum, 1.0, 1e-12);
  ClickOn(plugin->displayButtonControls[1]);  // EQ zoom in
  EXPECT_EQ(Value(kEqScale), 95);
  EXPECT_EQ(Value(kGScale), 100);
  SetFromHost(kLinkEq, 1);
  ClickOn(plugin->displayButtonControls[1]);
  EXPECT_EQ(Value(kEqScale), 90);
  EXPECT_EQ(Value(kGScale), 95);
  EXPECT_EQ(plugin->mirror.gScale, 95);
  EXPECT_EQ(plugin->mirror.eqScale, 90);
  // A host's change of the code does nothing: the buttons act for the user's press.
  plugin->ApplyParameterChange(kCodeEqZoomIn);
  EXPECT_EQ(Value(kEqScale), 90);
}

TEST_F(PellinorEditorCommands, FrequencyZoomAndViewResetButtons) {
  SetFromHost(kFScale, 50);
  ClickOn(plugin->displayButtonControls[2]);  // frequency zoom out: more of the range
  EXPECT_NEAR(Value(kFScale), 55, 1e-9);
  ClickOn(plugin->displayButtonControls[3]);  // frequency zoom in
  ClickOn(plugin->displayButtonControls[3]);
  EXPECT_NEAR(Value(kFScale), 45, 1e-9);
  SetFromHost(kFScale, 100);
  ClickOn(plugin->displayButtonControls[2]);
  EXPECT_EQ(Value(kFScale), 100);

  // The view reset: the frequency range, the gain and EQ scales; "Reset Analyzer View" also the
  // level offset and the spectrum slope.
  struct View {
    double fScale, fOffset, gScale, eqScale, dbOffset, slope;
  };
  auto set = [&](const View& v) {
    SetFromHost(kFScale, v.fScale);
    SetFromHost(kFOffset, v.fOffset);
    SetFromHost(kGScale, v.gScale);
    SetFromHost(kEqScale, v.eqScale);
    SetFromHost(kDbOffset, v.dbOffset);
    SetFromHost(kSpectrumSlope, v.slope);
  };
  auto now = [&] {
    return std::vector<double>{Value(kFScale),   Value(kFOffset),  Value(kGScale),
                               Value(kEqScale),  Value(kDbOffset), Value(kSpectrumSlope)};
  };
  set({40, 60, 30, 20, 12, 4.5});
  ClickOn(plugin->displayButtonControls[4]);
  EXPECT_EQ(now(), (std::vector<double>{100, 30, 100, 100, 12, 4.5}));
  EXPECT_NEAR(Scope().zoomFrequency, 1.0, 1e-12);
  set({40, 60, 30, 20, 12, 4.5});
  ChooseFromAnalyserMenu("Reset Analyzer View");
  EXPECT_EQ(now(), (std::vector<double>{100, 30, 100, 100, 0, 0}));
  EXPECT_EQ(plugin->mirror.dbOffset, 0);
  EXPECT_EQ(Scope().spectrumTilt, 0);
}

// The reference files go through the analyser menu's dialogs: a cancelled dialog touches no
// file; loading compares the extension exactly.
TEST_F(PellinorEditorCommands, ReferenceFilesThroughTheAnalyserMenu) {
  const std::string saved = dataFolder + "saved.ref";
  Backend().AnswerFileDialog(saved);
  ChooseFromAnalyserMenu("Save Reference File (ref)");
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(Backend().FileDialogsShown().back().folder.rfind(plugin->ProductDataFolder().Get(), 0), 0u);

  // A cancelled save leaves the folder as it was and tells nothing.
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = files();
  Backend().AnswerFileDialog(std::nullopt);
  ChooseFromAnalyserMenu("Save Reference File (ref)");
  EXPECT_EQ(files(), before);
  EXPECT_TRUE(Backend().MessageBoxesShown().empty());

  const std::vector<double> points = SomeReference(*plugin, 2.0);
  const int n = plugin->reference.bandCount;
  const std::string upper = dataFolder + "other.REF", lower = dataFolder + "other.ref";
  ASSERT_TRUE(WriteReferenceFile(upper.c_str(), n, points.data(), points.data() + n));
  ASSERT_TRUE(WriteReferenceFile(lower.c_str(), n, points.data(), points.data() + n));
  Backend().AnswerFileDialog(upper);
  ChooseFromAnalyserMenu("Load Reference File (ref/wav/aiff)");
  EXPECT_FALSE(plugin->reference.ready);
  Backend().AnswerFileDialog(std::nullopt);
  ChooseFromAnalyserMenu("Load Reference File (ref/wav/aiff)");
  EXPECT_FALSE(plugin->reference.ready);
  EXPECT_TRUE(Backend().MessageBoxesShown().empty());
  Backend().AnswerFileDialog(lower);
  ChooseFromAnalyserMenu("Load Reference File (ref/wav/aiff)");
  ASSERT_TRUE(plugin->reference.ready);
  EXPECT_EQ(ReferencePoints(*plugin), points);
  // Shown once the view asks for it.
  SetFromHost(kShowReference, 1);
  Ticks(1);
  EXPECT_EQ(Scope().showReference, 1);
  EXPECT_EQ(Scope().reference.pointCount, n);

  // A file that cannot be read is reported and keeps the reference.
  const std::string broken = dataFolder + "broken.ref";
  WriteFile(broken, "not a reference");
  Backend().AnswerFileDialog(broken);
  ChooseFromAnalyserMenu("Load Reference File (ref/wav/aiff)");
  ASSERT_EQ(Backend().MessageBoxesShown().size(), 1u);
  EXPECT_EQ(Backend().MessageBoxesShown()[0].text, broken);
  EXPECT_EQ(Backend().MessageBoxesShown()[0].caption, "Error Load");
  EXPECT_EQ(ReferencePoints(*plugin), points);
}

// The reference's curve lies over the pre-filter analyser's bins, at either resolution: bin i
// at i (rate / 2) / (M - 1) Hz, held to 10 .. 20000 Hz, between the points about it.
TEST_F(PellinorEditorCommands, TheReferenceCurveFollowsTheAnalysersBins) {
  const int n = plugin->reference.bandCount;
  std::vector<double> frequencies(n), levels(n);
  for (int i = 0; i < n; ++i) {
    frequencies[i] = 10.0 * std::pow(2.0, i / 12.0);
    levels[i] = frequencies[i] / 1000.0;  // a level straight in frequency is interpolated exactly
  }
  plugin->CommitReference(frequencies.data(), levels.data());
  const double rate = plugin->sampleRate;
  for (int hiRes : {1, 0}) {
    SCOPED_TRACE(hiRes);
    SetFromHost(kHiResAnalyzer, hiRes);
    Ticks(1);
    const int m = hiRes ? Pellinor::kHiResAnalyserBins : Pellinor::kAnalyserBins;
    ASSERT_EQ(plugin->preAnalyser.bins, m);
    ASSERT_EQ(plugin->reference.curveLength, m);
    for (int i : {0, 1, 7, m / 8, m / 3, m - 1}) {
      const double f = std::clamp(i * (rate / 2) / (m - 1), 10.0, 20000.0);
      EXPECT_NEAR(plugin->reference.curve[i], f / 1000.0, 1e-9) << i;
    }
  }
}

TEST_F(PellinorEditorCommands, DisplayGesturesEditTheBandsThroughTheEditor) {
  IScope& s = Scope();
  const int b = 6;  // 1000 Hz
  SetFromHost(BandParam(b, kFilterActive), 1);
  Ticks(1);
  // A drag moves gain and frequency, entered as the user's edits; the handle follows.
  const int x = s.handleX[b], y = s.handleY[b];
  plugin->ClearCalls();
  Drag(x, y, 40, -30);
  Ticks(1);
  EXPECT_GT(Value(BandParam(b, kFilterGain)), 3.0);
  EXPECT_GT(Value(BandParam(b, kFilterFreq)), 1100.0);
  // Read back rounded: gains to 0.01 dB, frequencies and Q to 0.001.
  EXPECT_EQ(plugin->bands.gain[b], RoundToDecimals(Value(BandParam(b, kFilterGain)), 2));
  EXPECT_EQ(plugin->bands.frequency[b], RoundToDecimals(Value(BandParam(b, kFilterFreq)), 3));
  EXPECT_FALSE(plugin->CallsOf(HostCallKind::BeginEdit).empty());
  EXPECT_NEAR(s.handleX[b], x + 40, 2);
  EXPECT_NEAR(s.handleY[b], y - 30, 2);

  // The wheel moves the Q; a hover lights the band's column; a double click switches it off.
  const double q = Value(BandParam(b, kFilterQ));
  Wheel(s.handleX[b], s.handleY[b], -2);
  EXPECT_NE(Value(BandParam(b, kFilterQ)), q);
  EXPECT_EQ(plugin->bands.q[b], RoundToDecimals(Value(BandParam(b, kFilterQ)), 3));
  Hover(s.handleX[b], s.handleY[b]);
  Ticks(1);
  EXPECT_EQ(Control(plugin->bandControls[b].frame)->value, 1.0);
  EXPECT_EQ(Control(plugin->bandControls[b + 1].frame)->value, 0.0);
  platform::InjectDoubleClick(*window, s.handleX[b], s.handleY[b]);
  EXPECT_EQ(Value(BandParam(b, kFilterActive)), 0);
  EXPECT_EQ(plugin->bands.active[b], 0);

  // Alt and a click on the frequency axis: the frequency view back to its defaults.
  SetFromHost(kFScale, 40);
  SetFromHost(kFOffset, 70);
  platform::InjectKey(platform::kKeyAlt, true);
  Click((s.graph.left + s.graph.right) / 2, s.graph.bottom - 4);
  platform::InjectKey(platform::kKeyAlt, false);
  EXPECT_EQ(Value(kFScale), 100);
  EXPECT_EQ(Value(kFOffset), 30);

  // Control and a press on the graph listen to the band under the pointer until the release.
  platform::InjectKey(platform::kKeyControl, true);
  Press((s.graph.left + s.graph.right) / 2, (s.graph.top + s.graph.bottom) / 2);
  EXPECT_TRUE(plugin->listenOn);
  EXPECT_EQ(s.highlightMode, 1);
  Release((s.graph.left + s.graph.right) / 2, (s.graph.top + s.graph.bottom) / 2);
  platform::InjectKey(platform::kKeyControl, false);
  EXPECT_FALSE(plugin->listenOn);
  EXPECT_EQ(s.highlightMode, 0);
}

// The band menu's solo switches the other bands' solos off, as the solo switch does.
TEST_F(PellinorEditorCommands, TheBandMenusSoloIsExclusive) {
  for (int b : {1, 3}) SetFromHost(BandParam(b, kFilterActive), 1);
  SetFromHost(BandParam(1, kFilterSolo), 1);
  Ticks(1);
  Backend().AnswerMenu("Solo");
  Click(Scope().handleX[3], Scope().handleY[3], platform::MouseButton::Right);
  EXPECT_EQ(Value(BandParam(3, kFilterSolo)), 1);
  EXPECT_EQ(Value(BandParam(1, kFilterSolo)), 0);
  EXPECT_EQ(plugin->bands.solo[1], 0);
  EXPECT_EQ(plugin->bands.solo[3], 1);
}

// A band dragged on the display moves on smoothly: its gain and frequency keep the filters'
// history, where a new type or state starts them afresh.
TEST_F(PellinorEditorCommands, ADragOnTheDisplayKeepsTheFiltersHistory) {
  const int b = 6;  // 1000 Hz
  SetFromHost(BandParam(b, kFilterActive), 1);
  SetFromHost(BandParam(b, kFilterGain), 12);
  plugin->IFxWrapper::Setup(48000, 512);
  plugin->SetActive(true);
  Ticks(1);
  std::vector<double> in0(512), in1(512), out0(512), out1(512);
  double* inputs[] = {in0.data(), in1.data()};
  double* outputs[] = {out0.data(), out1.data()};
  int64_t n = 0;
  double last = 0, largestStep = 0;
  // The largest step between neighbouring output samples, across block boundaries too.
  auto run = [&](int blocks) {
    double step = 0;
    for (int k = 0; k < blocks; ++k) {
      for (int i = 0; i < 512; ++i, ++n) in0[i] = in1[i] = 0.25 * std::sin(2 * std::numbers::pi * 1000.0 * n / 48000.0);
      plugin->ProcessDoubleBlock(inputs, 2, outputs, 2, 512);
      for (int i = 0; i < 512; ++i) {
        step = std::max(step, std::abs(out0[i] - last));
        last = out0[i];
      }
    }
    return step;
  };
  run(40);
  largestStep = run(4);
  Drag(Scope().handleX[b], Scope().handleY[b], 0, 6);
  ASSERT_LT(Value(BandParam(b, kFilterGain)), 12.0);
  EXPECT_LT(run(1), 1.2 * largestStep);
}

// A host's change reaches the display at the editor's next tick: a band's handle follows its
// gain, the frequency range its view parameters.
TEST_F(PellinorEditorCommands, TheDisplayFollowsAHostsChangesAtTheNextTick) {
  const int b = 6;
  SetFromHost(BandParam(b, kFilterActive), 1);
  Ticks(1);
  const int y = Scope().handleY[b];
  SetFromHost(BandParam(b, kFilterGain), 12);
  Ticks(1);
  EXPECT_LT(Scope().handleY[b], y - 10);
  SetFromHost(kOutputGain, 3);  // nothing the display shows
  Ticks(1);
  EXPECT_LT(Scope().handleY[b], y - 10);
  SetFromHost(kFScale, 50);
  Ticks(1);
  EXPECT_NEAR(Scope().zoomFrequency, 0.5, 1e-12);
}
