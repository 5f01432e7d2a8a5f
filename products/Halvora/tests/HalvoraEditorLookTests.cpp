// Snapshots of every view of the editor after a measured programme, at 100 % and at the largest
// scale, for the eye; and what the pictures must show regardless of taste.
#include "platform/graphics/RasterBitmap.h"
#include "products/Halvora/tests/HalvoraEditorRig.h"

using namespace halvora;

namespace {

struct Rgb {
  int r, g, b;
};
Rgb PixelOf(platform::Window* window, int x, int y) {
  const auto shot = platform::SnapshotWindow(*window);
  const uint32_t p = shot ? shot->Pixel(x, y) : 0;
  return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
}

class HalvoraLookTest : public HalvoraEditorTest {
protected:
  void Programme() {
    rig->Ebu();
    Set(kFirstAlert + 3 * kILMax, 1);  // "IL Max Mode" On
    Set(kFirstAlert + 3 * kILMax + 1, -24.0);
    rig->Play({{6.0, {-23.0}}, {4.0, {-16.0, -18.0}}, {3.0, {-30.0}}});
    Tick(3);
  }
};

TEST_F(HalvoraLookTest, EveryViewAtOneHundredPercent) {
  Open();
  Programme();
  Shot("meter");
  // The raised IL alert lights its lamp red; the backdrop between the panel and the view is dark.
  const Rgb lamp = PixelOf(window, 34, 96);
  EXPECT_GT(lamp.r, 160);
  EXPECT_LT(lamp.g, 100);
  const Rgb gap = PixelOf(window, 311, 200);
  EXPECT_LT(gap.r + gap.g + gap.b, 3 * 64);
  Set(kDisplayMode, 1);
  Tick();
  Shot("graph");
  Set(kSetup, 1);
  for (int page = 0; page < kSetupPages; ++page) {
    Set(kSetupPage, page);
    Tick();
    Shot("setup" + std::to_string(page));
    // Every page lies on the grey set-up panel.
    const Rgb panel = PixelOf(window, 805, 365);
    EXPECT_EQ(panel.r, 148);
    EXPECT_EQ(panel.g, 150);
    EXPECT_EQ(panel.b, 160);
  }
  Set(kSetup, 0);
  Set(kGuiLayout, 0);
  Tick(2);
  Shot("compact");
}

TEST_F(HalvoraLookTest, LargestScale) {
  Open();
  Set(kGuiScale, 10);
  Tick(2);
  Programme();
  EXPECT_EQ(editor()->width, 2496);
  EXPECT_EQ(editor()->height, 1338);
  Shot("meter_300");
  Set(kDisplayMode, 1);
  Tick();
  Shot("graph_300");
  Set(kSetup, 1);
  Set(kSetupPage, 4);
  Tick();
  Shot("setup4_300");
}

}  // namespace
