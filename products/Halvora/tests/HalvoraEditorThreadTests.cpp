// The editor beside a running audio thread: opened and closed again and again, and refreshed and
// painted while the meter measures (run once under ThreadSanitizer by hand).
#include <atomic>
#include <cmath>
#include <thread>

#include "products/Halvora/tests/HalvoraEditorRig.h"

using namespace halvora;

namespace {

class HalvoraEditorThreadTest : public HalvoraEditorTest {
protected:
  void StartAudio() {
    rig->Ebu();
    audio = std::thread([this] {
      const double a = std::pow(10.0, -20.0 / 20.0);
      while (!stop.load()) {
        for (int k = 0; k < rig->channels; ++k)
          for (int t = 0; t < HalvoraRig::kBlock; ++t)
            rig->in[k][t] = a * std::sin(2.0 * M_PI * 1000.0 * double(rig->position + t) / rig->rate);
        rig->Block(HalvoraRig::kBlock);
        blocks.fetch_add(1);
        std::this_thread::yield();
      }
    });
  }
  void StopAudio() {
    stop.store(true);
    if (audio.joinable()) audio.join();
  }
  void WaitForBlocks(int n) {
    const int target = blocks.load() + n;
    while (blocks.load() < target) std::this_thread::yield();
  }
  void TearDown() override {
    StopAudio();
    HalvoraEditorTest::TearDown();
  }

  std::thread audio;
  std::atomic<bool> stop{false};
  std::atomic<int> blocks{0};
};

TEST_F(HalvoraEditorThreadTest, TwentyOpenAndCloseCyclesWhileAudioRuns) {
  StartAudio();
  for (int cycle = 0; cycle < 20; ++cycle) {
    window = editor()->OpenWindow(host);
    ASSERT_NE(window, nullptr);
    fx().GuiOpened();
    if (cycle % 4 == 1) SetFromHost(kDisplayMode, 1 - fx().displayMode);
    WaitForBlocks(20);
    Ticks(3);
    editor()->CloseWindow();
    window = nullptr;
    WaitForBlocks(5);
  }
  StopAudio();
  fx().GuiRefreshTick(nullptr);
  EXPECT_EQ(editor()->width, 832);
  EXPECT_NEAR(fx().Meter().GetIntegratedLoudness(), -20.0, 0.2);
  EXPECT_NE(Text(fx().Controls().ilValueControlIndex), "---");
}

TEST_F(HalvoraEditorThreadTest, RefreshTicksReadTheMeterWhileItMeasures) {
  Open();
  SetFromHost(kDisplayMode, 1);  // the graph paints the live history as it grows
  StartAudio();
  const auto& ui = fx().Controls();
  for (int i = 0; i < 300; ++i) {
    Ticks(1);
    if (i % 50 == 0) SetFromHost(kLRangeMode, (i / 50) % 3);
  }
  WaitForBlocks(60);  // past the first gating block of 400 ms
  StopAudio();
  fx().PublishReadouts();
  Ticks(1);
  EXPECT_GT(fx().LiveHistory().Count(), 0);
  char expected[24];
  std::snprintf(expected, sizeof expected, "%.1f", fx().Meter().GetIntegratedLoudness());
  EXPECT_EQ(Text(ui.ilValueControlIndex), expected);
}

// The refresh tick formats the readouts from the set the audio thread handed over: it needs no
// instance lock for them, so a lock held elsewhere (the audio thread's block) holds up nothing.
TEST_F(HalvoraEditorThreadTest, ReadoutsRefreshWhileAnotherThreadHoldsTheInstanceLock) {
  Open();
  rig->Ebu();
  Ticks(1);
  rig->Play({{1, {-20}}});
  std::atomic<bool> held{false}, release{false};
  std::thread holder([&] {
    fx().instanceLock.Enter();
    held.store(true);
    while (!release.load()) std::this_thread::yield();
    fx().instanceLock.Leave();
  });
  while (!held.load()) std::this_thread::yield();
  Ticks(1);
  const std::string shown = Text(fx().Controls().ilValueControlIndex);
  release.store(true);
  holder.join();
  char expected[24];
  std::snprintf(expected, sizeof expected, "%.1f", fx().Meter().GetIntegratedLoudness());
  EXPECT_EQ(shown, expected);
}

}  // namespace
