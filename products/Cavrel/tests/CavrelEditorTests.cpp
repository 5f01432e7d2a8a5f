// The editor at work: what the switches, the layout and the meter mode show; the needles, lamps
// and read-outs from the readings (VU and PPM figures, the over colour, the ends of the scales,
// the tip on its mark); the theme, scale and frame rate from the menus and the host, done on the
// refresh tick; the label typed and restored; windows opened and closed while audio runs.
#include <cmath>
#include <numbers>
#include <cstring>
#include <string>
#include <vector>

#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/controls/ITextControlExt.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "platform/graphics/TextEntry.h"
#include "products/Cavrel/controls/ITextEditControl.h"
#include "products/Cavrel/tests/CavrelEditorFixture.h"

namespace {

using namespace cavrel;

double Amplitude(double db) { return std::pow(10.0, db / 20); }

const char* TextOf(IControl* c) { return static_cast<ITextControlExt*>(c)->text.Get(); }
IArgbColour ColourOf(IControl* c) { return static_cast<ITextControlExt*>(c)->textStyle.colour; }

// Read-outs, their labels, the match and link buttons by layout and "Readout Off/On"; the scale,
// frame-rate and processing menus by "Button Off/On"; the faces by meter mode; the red needles by
// their mode; the reference button of the meter mode alone.
TEST_F(CavrelEditorTest, WhatTheSwitchesTheLayoutAndTheMeterModeShow) {
  auto visible = [this](int index) { return !Kept(index)->hidden; };
  for (int layout : {kOneNeedle, kTwoNeedles}) {
    for (int readouts : {0, 1}) {
      for (int buttons : {0, 1}) {
        SCOPED_TRACE(testing::Message() << layout << readouts << buttons);
        SetFromHost(kGUILayout, layout);
        SetFromHost(kReadoutOnOff, readouts);
        SetFromHost(kButtonOnOff, buttons);
        Ticks(1);
        for (int k = 0; k < 2; ++k) {
          const bool shown = readouts && (k == 0 || layout == kTwoNeedles);
          EXPECT_EQ(visible(plugin->controls.readout[2 * k]), shown) << k;
          EXPECT_EQ(visible(plugin->controls.readout[2 * k + 1]), shown) << k;
          EXPECT_EQ(visible(plugin->controls.currentLabel[k]), shown) << k;
          EXPECT_EQ(visible(plugin->controls.maxLabel[k]), shown) << k;
        }
        EXPECT_EQ(visible(plugin->controls.matchButton), readouts == 1);
        EXPECT_EQ(visible(plugin->controls.linkSwitch), readouts == 1 && layout == kTwoNeedles);
        EXPECT_EQ(visible(plugin->controls.guiScaleMenu), buttons == 1);
        EXPECT_EQ(visible(plugin->controls.fpsCaption), buttons == 1);
        EXPECT_EQ(visible(plugin->controls.fpsButton), buttons == 1);
        EXPECT_EQ(visible(plugin->controls.processingMenu), buttons == 1 && layout == kOneNeedle);
        EXPECT_EQ(visible(plugin->controls.processingMenu1), buttons == 1 && layout == kTwoNeedles);
        // With one needle nothing of the second instrument is drawn: its needles would reach in.
        EXPECT_EQ(visible(plugin->controls.needle[1]), layout == kTwoNeedles);
      }
    }
  }
  SetFromHost(kGUILayout, kTwoNeedles);
  struct Mode {
    int mode, reference;
    bool face, ppm, vu;
  };
  const Mode modes[] = {{kPeak, kRefLevelPeak, true, false, false}, {kRms, kRefLevelRMS, true, false, false},
                        {kRmsPlus3, kRefLevelRMS, true, false, false}, {kEbuMl, kRefLevelEBU, true, false, false},
                        {kEbuSl, kRefLevelEBU, true, false, false},    {kVu, kRefLevelVU, true, false, true},
                        {kPpm, kRefLevelPPM, false, true, false}};
  for (const Mode& m : modes) {
    for (int red : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "mode " << m.mode << " red " << red);
      SetFromHost(kMeterMode, m.mode);
      SetFromHost(kRedNeedleMode, red);
      Ticks(1);
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(visible(plugin->controls.background[k]), m.face);
        EXPECT_EQ(visible(plugin->controls.ppmBackground[k]), m.ppm);
        EXPECT_EQ(visible(plugin->controls.vuInset[k]), m.vu);
        EXPECT_EQ(visible(plugin->controls.redNeedle[k]), red != 0);
        EXPECT_DOUBLE_EQ(Kept(plugin->controls.legend[k])->value, m.mode / 6.0);
      }
      for (int b = 0; b < 5; ++b)
        EXPECT_EQ(visible(plugin->controls.referenceButtons[b]), kRefLevelPeak + b == m.reference) << b;
    }
  }
}

// "VU" at RefLevel VU -18: a sine reading -18 dBFS puts the needles on the 0 VU mark (0.725) and
// both read-outs (the held and the largest reading) at "0.0" in the normal colour; painted at 100 %, the needle's tip lies on the
// face's 0 VU mark within 2 pixels.
TEST_F(CavrelEditorTest, AVuReadingAtTheReferencePutsTheTipOnTheZeroMark) {
  SetFromHost(kMeterMode, kVu);
  SetFromHost(kRefLevelVU, -18);
  SetFromHost(kRedNeedleMode, 0);
  Ticks(1);
  // Raised in steps, so that the needle's overshoot stays below the steady reading.
  for (double share : {0.5, 0.8, 0.95, 0.99, 1.0}) PlayTone(share * Amplitude(-18), 0.7);
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(Kept(plugin->controls.needle[k])->value, 0.725, 0.003) << k;
    EXPECT_STREQ(TextOf(Kept(plugin->controls.readout[2 * k])), "0.0") << k;
    EXPECT_STREQ(TextOf(Kept(plugin->controls.readout[2 * k + 1])), "0.0") << k;
    EXPECT_EQ(ColourOf(Kept(plugin->controls.readout[2 * k])), IArgbColour(178, 0, 0, 0)) << k;
  }
  // The tip: the needle's pixel farthest from its pivot, found from paints with and without it.
  IControl* needle = Kept(plugin->controls.needle[0]);
  needle->ReceiveValue(0.725);
  PaintAll();
  const platform::RasterBitmap& drawn = *graphics->DrawBitmap();
  std::vector<uint32_t> with(size_t(drawn.Width()) * drawn.Height());
  for (int y = 0; y < drawn.Height(); ++y) std::memcpy(&with[size_t(y) * drawn.Width()], drawn.Row(y), 4 * size_t(drawn.Width()));
  needle->SetHidden(true);
  PaintAll();
  double tipX = 0, tipY = 0, farthest = 0;
  for (int y = 36; y < 308; ++y)
    for (int x = 0; x < 472; ++x) {
      if (with[size_t(y) * drawn.Width() + size_t(x)] == drawn.Row(y)[x]) continue;
      const double r = std::hypot(x + 0.5 - 236, y + 0.5 - 580);
      if (r > farthest) {
        farthest = r;
        tipX = x;
        tipY = y;
      }
    }
  EXPECT_NEAR(farthest, 436, 2);
  // The face there is the mark's ink (the scale's dark lines), within 2 pixels.
  auto ink = [&drawn](int x, int y) { return (drawn.Row(y)[x] & 0xff) < 0x60; };
  bool onMark = false;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) onMark = onMark || ink(int(tipX) + dx, int(tipY) + dy);
  EXPECT_TRUE(onMark) << tipX << ", " << tipY;
  // And the mark is the 0 VU one: where the scale's angle for 0.725 puts it.
  const double angle = (0.725 - 0.5) * std::numbers::pi / 2;
  EXPECT_NEAR(tipX, 236 + 436 * std::sin(angle), 2.5);
  EXPECT_NEAR(tipY, 580 - 436 * std::cos(angle), 2.5);
}

// "PPM": held levels 8 and 10 dB over the reference read 6.0 (normal colour) and 6.5 (over);
// 12 dB under 1.0, 30 dB under 0.5, below 48 dB under 0.0. The dB read-outs of the other modes:
// one decimal, "-INF" for nothing, the over colour above 0.01 dB. Levels past either end of a
// scale pin the needle there.
TEST_F(CavrelEditorTest, ReadoutFiguresColoursAndPinnedNeedles) {
  SetFromHost(kRefLevelPPM, -20);
  SetFromHost(kRefLevelPeak, -6);
  Ticks(1);
  struct Case {
    int mode;
    double held;  // dB over the reference
    const char* text;
    bool over;
  };
  const Case cases[] = {
      {kPpm, 8, "6.0", false},    {kPpm, 10, "6.5", true},     {kPpm, -12, "1.0", false}, {kPpm, -30, "0.5", false},
      {kPpm, -48.5, "0.0", false}, {kPpm, 0, "4.0", false},     {kPeak, 0, "0.0", false},  {kPeak, 0.1, "0.1", true},
      {kPeak, -12.34, "-12.3", false}, {kPeak, -200, "-INF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetFromHost(kMeterMode, c.mode);
    Ticks(1);
    const double reference = c.mode == kPpm ? -20 : -6;
    CavrelReadings r;
    r.meterMode = c.mode;
    r.held[0] = r.held[1] = Amplitude(reference + c.held);
    r.level[0] = Amplitude(reference + 40);     // past the top of both scales
    r.level[1] = Amplitude(reference - 120);    // past their bottom
    r.maximum[0] = r.maximum[1] = r.held[0];
    r.lamp[0] = 0.5;
    plugin->meterHandover.Publish(r);
    Ticks(1);
    for (int i = 0; i < 4; ++i) {
      EXPECT_STREQ(TextOf(Kept(plugin->controls.readout[i])), c.text) << i;
      EXPECT_EQ(ColourOf(Kept(plugin->controls.readout[i])), c.over ? IArgbColour(255, 186, 40, 37)
                                                                  : IArgbColour(178, 0, 0, 0))
          << i;
    }
    EXPECT_EQ(Kept(plugin->controls.needle[0])->value, 1.0);
    EXPECT_EQ(Kept(plugin->controls.needle[1])->value, 0.0);
    EXPECT_EQ(Kept(plugin->controls.lamp[0])->value, 0.5);
  }
}

// A theme from the host rebuilds the editor with that theme's images at the next tick; one from
// its menu too, after the menu's press is over; so does the scale, and "FSP" sets the frame rate.
TEST_F(CavrelEditorTest, ThemeScaleAndFrameRateTakeEffectOnTheTick) {
  auto imageOf = [this](int index) { return static_cast<IBitmapControlExt*>(Kept(index))->unscaledImage.resourceId; };
  EXPECT_EQ(imageOf(plugin->controls.background[0]), 101);
  SetFromHost(kTheme, kRetro);
  EXPECT_EQ(imageOf(plugin->controls.background[0]), 101);
  Ticks(1);
  EXPECT_EQ(imageOf(plugin->controls.background[0]), 401);
  EXPECT_EQ(imageOf(plugin->controls.strip), 421);
  // The menus: the choice is the user's edit, carried out once the press is done.
  Backend().AnswerMenu("White");
  const IBounds theme = Control(BoundTo(kTheme))->drawBounds;
  plugin->ClearCalls();
  Click(theme.left + 4, theme.top + 4);
  EXPECT_EQ(Value(kTheme), kWhite);
  EXPECT_EQ(EditCalls(kTheme), (std::vector{HostCallKind::BeginEdit, HostCallKind::SendValue, HostCallKind::EndEdit}));
  Ticks(1);
  EXPECT_EQ(imageOf(plugin->controls.background[0]), 101);
  Backend().AnswerMenu("200%");
  const IBounds scale = Control(BoundTo(kGUIScale))->drawBounds;
  Click(scale.left + 4, scale.top + 4);
  EXPECT_EQ(graphics->width, 944);
  Ticks(1);
  EXPECT_EQ(graphics->width, 1888);
  EXPECT_EQ(graphics->height, 616);
  SetFromHost(kFSP, 25);
  EXPECT_EQ(graphics->frameRate, 60);
  Ticks(1);
  EXPECT_EQ(graphics->frameRate, 25);
}

// Typed into the label and confirmed, the text is the plug-in's label (saved with the state); a
// restored state's label reaches the control at the next tick, with no parameter change reported.
TEST_F(CavrelEditorTest, TheLabelTypedAndRestored) {
  IControl* label = Kept(plugin->controls.label);
  ClickOn(plugin->controls.label);
  auto* editorWindow = static_cast<IGraphicsWin*>(graphics);
  ASSERT_NE(editorWindow->EntryField(), nullptr);
  platform::InjectText("Bus 7");
  platform::InjectKey(platform::kKeyEnter, true);
  platform::InjectKey(platform::kKeyEnter, false);
  Ticks(1);
  EXPECT_STREQ(plugin->label.Get(), "Bus 7");
  const std::string chunk = Chunk(*plugin);
  EXPECT_NE(chunk.find("Bus 7"), std::string::npos);

  CavrelPtr source = Make();
  source->label.Set("Room mics");
  const std::string other = Chunk(*source);
  source.reset();
  plugin->ClearCalls();
  ASSERT_EQ(plugin->LoadChunk(Bytes(other)), int(other.size()));
  EXPECT_STREQ(static_cast<ITextEditControl*>(label)->text.Get(), "Bus 7");
  Ticks(1);
  EXPECT_STREQ(static_cast<ITextEditControl*>(label)->text.Get(), "Room mics");
  EXPECT_STREQ(plugin->label.Get(), "Room mics");
  EXPECT_TRUE(EditCalls(kLabel).empty());
  // A preset's load leaves both.
  ASSERT_TRUE(plugin->SelectPreset(3, true));
  Ticks(1);
  EXPECT_STREQ(plugin->label.Get(), "Room mics");
  EXPECT_STREQ(static_cast<ITextEditControl*>(label)->text.Get(), "Room mics");
}

// The window opened and closed 20 times while audio runs, the theme, layout and scale changing in
// between: every build whole, the needles following the audio thread's readings.
TEST_F(CavrelEditorTest, OpenAndCloseWhileAudioRunsWithTheThemeLayoutAndScaleChanging) {
  int n = 0;
  RepeatWhileAudioRuns([&] {
    Close();
    SetFromHost(kTheme, n % 2 ? kBlack : kWhite);
    SetFromHost(kGUILayout, n % 3 == 0 ? kOneNeedle : kTwoNeedles);
    SetFromHost(kGUIScale, n % 4);
    Open();
    Ticks(2);
    PaintAll();
    ASSERT_EQ(graphics->width, plugin->EditorWidth());
    ASSERT_GE(plugin->controls.needle[1], 0);
    EXPECT_EQ(static_cast<IBitmapControlExt*>(Kept(plugin->controls.background[0]))->unscaledImage.resourceId,
              n % 2 ? 301 : 101);
    ++n;
  });
  Ticks(2);
  EXPECT_GT(Kept(plugin->controls.needle[0])->value, 0.0);
}

}  // namespace
