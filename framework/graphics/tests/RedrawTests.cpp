// The redraw cycle on the window's timer: the plug-in's refresh tick, the dirty area, painting
// limited to it, idle ticks after a quiet spell, and the window as a picture.
#include <memory>

#include "framework/core/tests/TempFolder.h"
#include "framework/graphics/tests/EditorFixture.h"
#include "framework/graphics/testing/PicturePath.h"
#include "platform/graphics/RasterPng.h"

namespace {

class RedrawTest : public EditorFixture {
 public:
  // The pixels in which the editor's drawing differs from what its window shows; -1 without a picture.
  int DrawingDiffersFromWindow() const {
    std::unique_ptr<platform::RasterMemBitmap> shown = platform::SnapshotWindow(*window);
    if (!shown) return -1;
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) differing += shown->Pixel(x, y) != editor->DrawBitmap()->Pixel(x, y);
    return differing;
  }
};

TEST_F(RedrawTest, TimerPeriodFollowsTheFrameRate) {
  EXPECT_EQ(window->TimerPeriod(IGraphicsWin::kRedrawTimerId), 40u);
  const struct {
    int fps;
    unsigned period;
  } cases[] = {{60, 16}, {1000, 1}, {3000, 1}, {0, 1}, {-5, 1}, {30, 33}};
  for (const auto& c : cases) {
    editor->SetFrameRate(c.fps);
    EXPECT_EQ(window->TimerPeriod(IGraphicsWin::kRedrawTimerId), c.period) << c.fps;
  }
  EXPECT_EQ(editor->frameRate, 30);
  // A window made later takes the stored rate.
  editor->CloseWindow();
  window = editor->OpenWindow(host);
  EXPECT_EQ(window->TimerPeriod(IGraphicsWin::kRedrawTimerId), 33u);
}

TEST_F(RedrawTest, QuietTicksEndInAnIdleTickForEveryControl) {
  // The values the window opened with are drawn, and drawn once more for the change they made.
  Ticks(2);
  for (int i = 0; i < editor->ControlCount(); ++i) ASSERT_FALSE(editor->GetControl(i)->NeedsRedraw()) << i;
  Ticks(20);
  EXPECT_EQ(knob->idleTicks, 0);
  Ticks(1);  // the 21st quiet tick in a row
  EXPECT_EQ(knob->idleTicks, 1);
  EXPECT_EQ(pad->idleTicks, 1);
  Ticks(10);
  knob->ReceiveValue(0.8);  // a redraw starts the count again
  Ticks(2);
  Ticks(20);
  EXPECT_EQ(knob->idleTicks, 1);
  Ticks(1);
  EXPECT_EQ(knob->idleTicks, 2);
  EXPECT_EQ(plug->refreshTicks, 56);
}

TEST_F(RedrawTest, OnlyControlsInTheDirtyAreaArePainted) {
  Ticks(2);
  const int knobPaints = knob->paints;
  const int padPaints = pad->paints;
  pad->SetHidden(false);  // a change: drawn now, and once more for what it set pending
  Ticks(1);
  EXPECT_EQ(pad->paints, padPaints + 1);
  EXPECT_TRUE(pad->NeedsRedraw());
  Ticks(1);
  EXPECT_EQ(pad->paints, padPaints + 2);
  EXPECT_FALSE(pad->NeedsRedraw());
  Ticks(5);
  EXPECT_EQ(pad->paints, padPaints + 2);
  EXPECT_EQ(knob->paints, knobPaints);  // outside the area all along
}

// Marks a pixel of the drawing and of the window, so a test sees whether either was painted again.
void Mark(platform::RasterBitmap& bitmap, int x, int y) {
  bitmap.Row(y)[x] = 0xff123456u;
  bitmap.MarkDirty();
}

// Controls far apart repaint as two areas: what lies between them is neither drawn nor shown
// again, in the drawing or on the window.
TEST_F(RedrawTest, ControlsFarApartRepaintOnlyTheirOwnAreas) {
  Ticks(2);
  const int before[] = {knob->paints, mode->paints, freq->paints, pad->paints, greyed->paints};
  const struct {
    int x, y;
  } between[] = {{105, 30}, {80, 30}, {130, 30}, {55, 30}, {100, 70}};
  for (const auto& p : between) {
    Mark(*editor->DrawBitmap(), p.x, p.y);
    Mark(window->Bitmap(), p.x, p.y);
  }
  Mark(window->Bitmap(), 40, 40);  // inside the knob: shown again
  knob->RefreshValue(false);
  pad->RefreshValue(false);
  Ticks(1);
  EXPECT_EQ(knob->paints, before[0] + 1);
  EXPECT_EQ(mode->paints, before[1]);
  EXPECT_EQ(freq->paints, before[2]);
  EXPECT_EQ(pad->paints, before[3] + 1);
  EXPECT_EQ(greyed->paints, before[4] + 1);  // inside the knob's area
  for (const auto& p : between) {
    EXPECT_EQ(editor->DrawBitmap()->Pixel(p.x, p.y), 0xff123456u) << p.x << "," << p.y;
    EXPECT_EQ(window->Bitmap().Pixel(p.x, p.y), 0xff123456u) << p.x << "," << p.y;
  }
  EXPECT_EQ(window->Bitmap().Pixel(40, 40), editor->DrawBitmap()->Pixel(40, 40));
  EXPECT_NE(window->Bitmap().Pixel(40, 40), 0xff123456u);
}

// Overlapping dirty controls repaint as one area, each control under it drawn once; a full
// repaint of the window still draws every control and shows the whole drawing.
TEST_F(RedrawTest, OverlappingAreasPaintOnceAndAFullRepaintPaintsAll) {
  ProbeControl* bridge = Add(new ProbeControl(plug, IBounds(40, 20, 70, 40), -1, &log, "bridge"));
  Ticks(2);
  const int before[] = {knob->paints, mode->paints, bridge->paints, freq->paints, pad->paints};
  knob->RefreshValue(false);
  bridge->RefreshValue(false);
  mode->RefreshValue(false);
  Ticks(1);
  EXPECT_EQ(knob->paints, before[0] + 1);
  EXPECT_EQ(mode->paints, before[1] + 1);
  EXPECT_EQ(bridge->paints, before[2] + 1);
  EXPECT_EQ(freq->paints, before[3]);
  EXPECT_EQ(pad->paints, before[4]);

  for (int x = 0; x < kWidth; x += 7) Mark(window->Bitmap(), x, 95);
  window->InvalidateAll();
  platform::RunPendingMessages();
  EXPECT_EQ(knob->paints, before[0] + 2);
  EXPECT_EQ(freq->paints, before[3] + 1);
  EXPECT_EQ(pad->paints, before[4] + 1);
  EXPECT_EQ(DrawingDiffersFromWindow(), 0);
}

// The background panel under every control is painted again with each of them; what it fills
// outside the area being repainted would cover the others there, in the drawing but not on the
// screen, so a picture of the editor (its drawing) would show other than the window.
TEST_F(RedrawTest, ARepaintOfOneControlLeavesTheDrawingAsTheWindowShowsIt) {
  knob->colour = IArgbColour(255, 220, 60, 60);
  Ticks(2);
  pad->RefreshValue(false);
  Ticks(1);
  EXPECT_EQ(editor->DrawBitmap()->Pixel(40, 40), 0xffdc3c3cu);  // the knob, outside the pad's area
  EXPECT_EQ(DrawingDiffersFromWindow(), 0);
}

// A text in the control's style, centred in its bounds.
class LabelControl : public IControl {
 public:
  LabelControl(IFxBase* plug, const IBounds& bounds, const char* text) : IControl(plug, bounds), mText(text) {
    textStyle = IFontStyle(14, nullptr, "Verdana", 1, 1);
    textStyle.colour = IArgbColour(255, 240, 240, 240);
    textStyle.vertical = 3;
  }
  bool Paint(IGraphics* graphics) override {
    IBounds box = drawBounds;
    return graphics->PaintText(&textStyle, mText, &box);
  }

 private:
  const char* mText;
};

TEST_F(RedrawTest, TextIsMeasuredAndFittedToItsAlignment) {
  IFontStyle style(12, nullptr, "Verdana", 0, 1);
  IBounds centred(0, 10, 100, 30);
  ASSERT_TRUE(editor->MeasureText(&style, "Gain", &centred));
  const int w = centred.right - centred.left;
  EXPECT_GT(w, 10);
  EXPECT_EQ(centred.left, 50 - w / 2);
  EXPECT_GT(centred.bottom, 10);
  style.align = 2;
  IBounds right(0, 10, 100, 30);
  editor->MeasureText(&style, "Gain", &right);
  EXPECT_EQ(right, IBounds(100 - w, 10, 100, centred.bottom));
  IBounds untouched(1, 2, 3, 4);
  EXPECT_TRUE(editor->MeasureText(&style, "", &untouched));
  EXPECT_EQ(untouched, IBounds(1, 2, 3, 4));
  EXPECT_NE(style.font, nullptr);  // made once, kept in the style
}

TEST_F(RedrawTest, WindowSavesAsPng) {
  editor->AddControl(new LabelControl(plug, IBounds(10, 60, 190, 90), "Quenfield"));
  knob->colour = IArgbColour(255, 220, 60, 60);
  mode->colour = IArgbColour(255, 60, 220, 60);
  freq->colour = IArgbColour(255, 60, 60, 220);
  Ticks(1);
  const TempFolder folder;
  ASSERT_TRUE(platform::SaveWindowPng(*window, PicturePath(folder.Path(), "qf_editor_window.png")));
  std::unique_ptr<platform::RasterMemBitmap> shot = platform::SnapshotWindow(*window);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->Width(), kWidth);
  EXPECT_EQ(shot->Height(), kHeight);
  EXPECT_EQ(shot->Pixel(5, 80), 0xff1e1e3cu);    // background
  EXPECT_EQ(shot->Pixel(40, 40), 0xffdc3c3cu);   // knob, under no other control
  EXPECT_EQ(shot->Pixel(80, 30), 0xff3cdc3cu);   // mode
  EXPECT_EQ(shot->Pixel(130, 30), 0xff3c3cdcu);  // freq
  // The greyed switch over the knob is drawn at a quarter of its weight.
  EXPECT_NE(shot->Pixel(20, 20), shot->Pixel(40, 40));
  int lit = 0;
  for (int y = 60; y < 90; ++y)
    for (int x = 10; x < 190; ++x) lit += (shot->Pixel(x, y) & 0xff) > 0xa0;
  EXPECT_GT(lit, 50);  // the label's letters
}

}  // namespace
