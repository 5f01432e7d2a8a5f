// The scope in the editor on the headless window system: what it draws where, and the paint
// while the audio thread adds points.
#include <cstdio>
#include <string>

#include "framework/graphics/testing/PicturePath.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "platform/graphics/RasterBitmap.h"
#include "platform/graphics/RasterPng.h"
#include "products/Palomet/controls/ILoudnessScope.h"
#include "products/Palomet/tests/PalometTesting.h"

namespace {

using namespace palomet;

class PalometScope : public ProductEditorTest<PalometTest> {
 public:
  PalometScope() : ProductEditorTest({100, 50, 1108, 634}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 480);
    Open();
  }
  uint32_t PixelAt(int x, int y) { return graphics->DrawBitmap()->Pixel(x, y); }
  bool SavePicture(const char* name) {
    const std::string path = PicturePath(dataFolder, name);
    std::printf("saved %s\n", path.c_str());
    return platform::RasterSavePng(*graphics->DrawBitmap(), path);
  }
  void Play(double seconds, double amplitude) {
    const std::vector<double> x = product_signals::Tone(size_t(seconds * 48000), 1000, amplitude);
    RunBlocks(*plugin, {x, x}, 2, 480);
    Ticks(2);
  }
};

constexpr uint32_t kWhite = 0xFFFFFFFF, kGreen = 0xFF00FF00, kGrid6 = 0xFF7F7F7F, kGrid3 = 0xFF3F3F3F;

// At the default windows (-90..30 dB over 318 pixels from y = 540 up, 70.5 s over 706 pixels
// from x = 162): the 0 dB line at y 302, the 6 dB grid at -6 dB (y 318), the 3 dB grid at -3
// (y 310), the target's two rows at -18 dB (y 350, 351); a tick across the 0 dB line at each
// second. Screen off draws none of it.
TEST_F(PalometScope, DrawsTheGridReferenceLinesAndTicksWhereTheWindowsPutThem) {
  ILoudnessScope* scope = plugin->Scope();
  ASSERT_NE(scope, nullptr);
  EXPECT_EQ(scope->Plot().Width(), LoudnessScopeHistory::kCapacity);
  const LoudnessScopeFrame& f = scope->Frame();
  EXPECT_EQ(scope->LevelY(f, 0), 302);
  EXPECT_EQ(scope->LevelY(f, -6), 318);
  EXPECT_EQ(scope->LevelY(f, -18), 350);
  Set(*plugin, kScopeInputOnOff, 0);  // no traces over what the test looks at
  Set(*plugin, kScopeOutputOnOff, 0);
  Set(*plugin, kScopeGainOnOff, 0);
  Set(*plugin, kScopeRideOnOff, 0);
  Set(*plugin, kScopeScreenOn, 0);
  Ticks(2);
  EXPECT_NE(PixelAt(600, 302), kWhite);
  EXPECT_NE(PixelAt(600, 351), kGreen);
  Set(*plugin, kScopeScreenOn, 1);
  Ticks(2);
  EXPECT_EQ(PixelAt(600, 302), kWhite);
  EXPECT_EQ(PixelAt(600, 318), kGrid6);
  EXPECT_EQ(PixelAt(600, 310), kGrid3);
  EXPECT_EQ(PixelAt(600, 350), kWhite);
  EXPECT_EQ(PixelAt(600, 351), kGreen);
  EXPECT_EQ(PixelAt(int(scope->TimeX(f, 10000)), 298), kWhite);
}

// The main trace after three points: two segments from the plot's left edge, nothing to their
// right; the trace's colour is the only one with blue in it and less green than red.
TEST_F(PalometScope, TracesStartAtTheLeftEdge) {
  Set(*plugin, kAB, 1);
  Set(*plugin, kScopeOutputOnOff, 0);
  Set(*plugin, kScopeGainOnOff, 0);
  Set(*plugin, kScopeRideOnOff, 0);
  Play(0.3, 0.1);
  ASSERT_EQ(plugin->Scope()->Frame().history.count, 3);
  auto traceIn = [&](int x) {
    for (int y = 222; y < 540; ++y) {
      const uint32_t p = PixelAt(x, y);
      const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
      if (r > 100 && b > 30 && g < r - 40) return true;
    }
    return false;
  };
  EXPECT_TRUE(traceIn(163));
  EXPECT_FALSE(traceIn(170));
  EXPECT_FALSE(traceIn(600));
}

// A picture for a look: every trace over passages that open and close the gate.
TEST_F(PalometScope, PaintsEveryTrace) {
  for (int k = 0; k < 4; ++k) {
    Play(2, 0.05);
    Play(1.5, 0.0005);
  }
  EXPECT_TRUE(SavePicture("palomet_scope.png"));
  EXPECT_GT(plugin->Scope()->Frame().history.count, 100);
}

// Points arrive on the audio thread while the editor paints: the painter takes whole frames.
TEST_F(PalometScope, PaintsWhileAudioRuns) {
  plugin->IFxWrapper::Setup(48000, 256);
  RepeatWhileAudioRuns([&] { Ticks(3); });
}

}  // namespace
