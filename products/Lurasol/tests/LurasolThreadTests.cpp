// Lurasol made as a host makes it, its background tick running: the match designed there while
// audio runs, and the editor's command codes, which act only on the user's own press.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "framework/core/AudioFileReader.h"
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Lurasol/tests/LurasolTesting.h"

using namespace lurasol;

namespace {

// What the editor's buttons and hidden selectors do: the code sent from the press handler.
class CommandControl : public IControl {
 public:
  CommandControl(IFxBase* plug, int code, int x) : IControl(plug, IBounds{x, 0, x + 20, 20}), code(code) {}
  void HandlePress(int, int, const IMouseKeys&) override { plug->ApplyParameterChange(code); }
  bool Paint(IGraphics*) override { return true; }
  int code;
};

class LurasolEditor : public ProductEditorTest<LurasolTest> {
 public:
  LurasolEditor() : ProductEditorTest({100, 50, 750, 520}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 512);
    Open();
    // A match put to work later would clear the peaks the cases set.
    ASSERT_TRUE(WaitForTheMatch(*plugin));
  }
  // A control of its own for the code, side by side, clicked.
  void Press(int code) {
    const int index = graphics->AddControl(new CommandControl(plugin.get(), code, 30 * (code - kLoadCapture)));
    ASSERT_GE(index, 0);
    ClickOn(index);
  }
  void SetPeak(double db) {
    IScopedLock lock(&plugin->instanceLock);
    plugin->outputPeak = std::pow(10, db / 20);
  }
};

TEST_F(LurasolEditor, TheMatchButtonBringsTheLastPeakToFullScale) {
  SetFromHost(kGain, 2);
  SetPeak(-3.5);
  // Sent without the user's press (a host, a script): nothing.
  plugin->ApplyParameterChange(kMatchClick);
  EXPECT_EQ(Value(kGain), 2);
  Press(kMatchClick);
  EXPECT_NEAR(Value(kGain), 5.5, 1e-9);
  EXPECT_EQ(plugin->outputPeak, 0.0);
  EXPECT_NEAR(plugin->gainDb, 5.5, 1e-9);
  // The host heard it as the user's edit.
  const std::vector<HostCall> begun = plugin->CallsOf(HostCallKind::BeginEdit);
  ASSERT_EQ(begun.size(), 1u);
  EXPECT_EQ(begun[0].index, kGain);
  ASSERT_FALSE(plugin->SentValues(kGain).empty());
  EXPECT_NEAR(plugin->SentValues(kGain).back(), plugin->ParameterAt(kGain)->PlainToNormalized(5.5), 1e-12);
  SetPeak(-1);
  plugin->ApplyParameterChange(kPeakClick);
  EXPECT_GT(plugin->outputPeak, 0.0);
  Press(kPeakClick);
  EXPECT_EQ(plugin->outputPeak, 0.0);
}

TEST_F(LurasolEditor, TheConversionSelectorWritesThreeFilesBesideTheAudioFile) {
  AudioFileReader store;
  ASSERT_EQ(store.Allocate(4800, 1, 32, 48000, 0), 0);
  for (int i = 0; i < 4800; ++i) store.GetChannelSamples(0, false)[i] = float(0.3 * std::sin(0.1 * i));
  const std::string wav = dataFolder + "take.1.wav";
  ASSERT_EQ(store.WriteWave(wav.c_str()), 0);
  plugin->SetChosenPath(kConvertAudioFile, wav.c_str());
  plugin->ApplyParameterChange(kConvertAudioFile);  // not the user's press
  Ticks(4);
  EXPECT_FALSE(std::filesystem::exists(dataFolder + "take.1.lsx"));
  Press(kConvertAudioFile);
  Ticks(4);
  for (const char* ext : {".lsx", ".ref", ".cpp"}) EXPECT_TRUE(std::filesystem::exists(dataFolder + "take.1" + ext)) << ext;
  ASSERT_FALSE(Backend().MessageBoxesShown().empty());
  EXPECT_EQ(Backend().MessageBoxesShown().back().caption, "Success!");
  EXPECT_EQ(plugin->conversionStatus, "Success!");
}

class LurasolThreads : public ProductEditorTest<LurasolTest> {
 public:
  LurasolThreads() : ProductEditorTest({100, 50, 750, 520}) {}
};

// Reference and phase changed again and again while blocks run: the tick designs, the audio
// takes each match up at a block's start, and the last one stands with its latency the delay.
TEST_F(LurasolThreads, TheMatchIsDesignedOnTheTickWhileAudioRuns) {
  plugin->IFxWrapper::Setup(48000, 256);
  SetFromHost(kActivityState, kMatched);
  int n = 0;
  RepeatWhileAudioRuns([&] {
    SetFromHost(kReferenceMode, n % 5);
    SetFromHost(kAdMode, (n / 3) % 2);
    ++n;
  });
  SetFromHost(kAdMode, 1);
  // The background tick designs the last match and, no block coming, puts it to work itself.
  ASSERT_TRUE(WaitForTheMatch(*plugin));
  IScopedLock lock(&plugin->instanceLock);
  std::vector<double> silence(256, 0.0);
  LurasolTest::Run(*plugin, silence, 256);
  const std::vector<double> y = LurasolTest::Run(*plugin, product_signals::Impulse(40000, 10, 0.5), 256);
  EXPECT_EQ(plugin->latency.load(), plugin->engine.EngineLatency() + 16383);
  EXPECT_EQ(product_signals::PeakIndex(y), 10u + size_t(plugin->latency.load()));
}

}  // namespace
