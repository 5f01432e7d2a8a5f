// Snapshots of every view of the editor after a measured programme, at 100 % and at the largest
// scale, for the eye; and what the pictures must show regardless of taste.
#include <algorithm>
#include <cstdlib>
#include <vector>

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

int Brightest(const Rgb& c) { return std::max({c.r, c.g, c.b}); }

// The grey set-up panel.
bool PanelGrey(const Rgb& c) { return c.r == 148 && c.g == 150 && c.b == 160; }

class HalvoraLookTest : public HalvoraEditorTest {
protected:
  // Whether the column x from top to bottom (exclusive) shows the set-up panel only: no text runs
  // across it.
  bool PanelColumn(int x, int top, int bottom) {
    const auto shot = platform::SnapshotWindow(*window);
    for (int y = top; y < bottom; ++y) {
      const uint32_t p = shot->Pixel(x, y);
      if (!PanelGrey({int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)})) return false;
    }
    return true;
  }
  void Programme() {
    rig->Ebu();
    SetFromHost(kFirstAlert + 3 * kILMax, 1);  // "IL Max Mode" On
    SetFromHost(kFirstAlert + 3 * kILMax + 1, -24.0);
    rig->Play({{6.0, {-23.0}}, {4.0, {-16.0, -18.0}}, {3.0, {-30.0}}});
    Ticks(3);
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
  // The channel bars lit below -30 dBFS (the darkest zone) stand out from an unlit bar's track.
  const Rgb lit = PixelOf(window, 552, 380), unlit = PixelOf(window, 600, 380);
  EXPECT_GE(Brightest(lit), 76);
  EXPECT_GE(Brightest(lit), Brightest(unlit) + 30);
  // The pre-gain's unit ends before the view switch beside it: no text over the switch's frame.
  for (int x = 418; x < 422; ++x)
    for (int y = 30; y < 42; ++y) EXPECT_LT(Brightest(PixelOf(window, x, y)), 100) << x << "," << y;
  SetFromHost(kDisplayMode, 1);
  Ticks(1);
  Shot("graph");
  SetFromHost(kSetup, 1);
  for (int page = 0; page < kSetupPages; ++page) {
    SetFromHost(kSetupPage, page);
    Ticks(1);
    Shot("setup" + std::to_string(page));
    // Every page lies on the grey set-up panel.
    EXPECT_TRUE(PanelGrey(PixelOf(window, 805, 365)));
    // Labels that stood side by side or beside a button keep apart.
    const struct { int page, x, top, bottom; } gaps[] = {
        {0, 500, 105, 117},  // "S-Win (ms)" | "M-Win (ms)"
        {4, 413, 94, 112},   // "Settings" | "Load", both halves
        {4, 613, 94, 112},
        {6, 424, 105, 117},  // "Dec. Format" | "CSV Sep." | "Auto Export"
        {6, 500, 105, 117},
        {6, 566, 155, 167},  // "SL Max" | "ML Max" and the other cells
        {6, 656, 155, 167},
        {6, 431, 205, 217},
        {6, 521, 205, 217},
    };
    for (const auto& g : gaps) {
      if (g.page != page) continue;
      EXPECT_TRUE(PanelColumn(g.x, g.top, g.bottom)) << "page " << page << " x " << g.x;
    }
  }
  SetFromHost(kSetup, 0);
  SetFromHost(kGuiLayout, 0);
  Ticks(2);
  Shot("compact");
}

TEST_F(HalvoraLookTest, LargestScale) {
  Open();
  SetFromHost(kGuiScale, 10);
  Ticks(2);
  Programme();
  EXPECT_EQ(editor()->width, 2496);
  EXPECT_EQ(editor()->height, 1338);
  Shot("meter_300");
  SetFromHost(kDisplayMode, 1);
  Ticks(1);
  Shot("graph_300");
  SetFromHost(kSetup, 1);
  SetFromHost(kSetupPage, 4);
  Ticks(1);
  Shot("setup4_300");
}

// The set-up tabs are 64 pixels wide from x 320 at 100 %; the texts of "Alerts 1" (selected: dark
// on grey) and "Alerts 2" (grey on dark) keep four pixels of their tab's face clear inside each
// border, at 100 % and at 200 %.
TEST_F(HalvoraLookTest, SetupTabTextsKeepOffTheirBorders) {
  Open();
  SetFromHost(kSetup, 1);
  SetFromHost(kSetupPage, 2);
  for (int factor : {1, 2}) {
    SetFromHost(kGuiScale, factor == 1 ? 2 : 6);
    Ticks(2);
    ASSERT_EQ(editor()->width, 832 * factor);
    Shot(factor == 1 ? "setup_tabs_100" : "setup_200");
    const auto shot = platform::SnapshotWindow(*window);
    ASSERT_TRUE(shot);
    for (int tab : {2, 3}) {
      const Rgb face = tab == 2 ? Rgb{148, 150, 160} : Rgb{19, 19, 19};
      const int left = (320 + 64 * tab) * factor, right = left + 64 * factor;
      std::vector<int> columns;
      for (int k = 0; k < 4 * factor; ++k) columns.push_back(left + factor + k), columns.push_back(right - 1 - factor - k);
      for (int x : columns)
        for (int y = (372 + 6) * factor; y < (396 - 6) * factor; ++y) {
          const uint32_t p = shot->Pixel(x, y);
          const Rgb c{int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
          EXPECT_LT(std::abs(c.r - face.r) + std::abs(c.g - face.g) + std::abs(c.b - face.b), 24)
              << factor << "x, tab " << tab << " at " << x << "," << y;
        }
    }
  }
}

}  // namespace

