// The painted editor as a PNG file after a drum-like signal through a working compressor, for a
// look: meters, read-outs, both scopes and the histograms busy.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/graphics/testing/PicturePath.h"
#include "platform/graphics/RasterPng.h"
#include "products/Corvith/tests/CorvithEditorFixture.h"

namespace {

using namespace corvith;

using CorvithEditorPicture = CorvithEditorTest;

TEST_F(CorvithEditorPicture, PaintsTheEditorWithASignalRunning) {
  for (const auto& [index, plain] : {std::pair{kThreshold_db, -24.0},
                                     {kRatio, 4.0},
                                     {kKnee_db, 6.0},
                                     {kAttack_ms, 5.0},
                                     {kRelease_ms, 120.0},
                                     {kMakeupgain_db, 4.0},
                                     {kin_enable_filter, 1.0}})
    SetFromHost(index, plain);
  // Decaying bursts of noise and a low tone, four a second.
  std::vector<double> x(48000);
  uint32_t seed = 7;
  for (size_t i = 0; i < x.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double t = double(i % 12000) / 48000;
    x[i] = std::exp(-t * 18) * (0.7 * (seed / 4294967296.0 - 0.5) + 0.5 * std::sin(0.0157 * double(i)));
  }
  Play(x);
  ASSERT_TRUE(AwaitStepResponse(290));  // 10 + 20 ms at full scale, 20 ms of hold, 240 of release
  PaintAll();
  const platform::RasterBitmap* bitmap = graphics->DrawBitmap();
  ASSERT_NE(bitmap, nullptr);
  const std::string path = PicturePath(dataFolder, "corvith_editor.png");
  EXPECT_TRUE(platform::RasterSavePng(*bitmap, path));
  std::printf("saved %s\n", path.c_str());
}

}  // namespace
