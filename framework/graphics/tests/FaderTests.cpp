// Faders: travel arithmetic, hit tests on the track or the handle only, the read-out with its
// "-INF" end and when it shows, presses and rescaling.
#include <cmath>
#include <vector>

#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/IFaderControlText.h"
#include "framework/graphics/controls/IFaderControl_New.h"
#include "framework/graphics/controls/ValueReadout.h"
#include "framework/graphics/tests/ControlFixture.h"

namespace {

// The third flag stands for Shift and the fourth for Ctrl.
const IMouseKeys kNone, kShift(false, false, true, false, false), kCtrl(false, false, false, true, false);

class FaderTest : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    handle = Image(kImgHandle);  // 20 x 10
    ASSERT_NE(handle.bitmap, nullptr);
  }
  ISkinImage handle;
  IFontStyle style{12};
};

// The expected end is the start plus pixels times the key's factor over the travel. With Ctrl, 50
// pixels up give 50 x 2 / 100 = 1.0; without a key, 25 pixels down from 0.5 give 0.25.
TEST_F(FaderTest, DragMovesByTheDistanceOverTheTravel) {
  // Track 110 with a 10-pixel handle: a travel of 100 pixels.
  const struct {
    bool horizontal;
    int dx, dy;
    IMouseKeys keys;
    double start, end;
  } cases[] = {
      {false, 0, -100, kNone, 0.0, 1.0},   // up by the travel covers the range
      {false, 0, -100, kShift, 0.0, 0.1},  // ten times finer
      {false, 0, -50, kCtrl, 0.0, 1.0},    // twice as coarse: saturates after half the travel
      {false, 0, 25, kNone, 0.5, 0.25},
      {true, 25, 0, kNone, 0.5, 0.75},     // right raises a horizontal fader
      {true, 0, 25, kNone, 0.5, 0.5},      // movement across the track does not count
  };
  for (const auto& c : cases) {
    IFaderControl_New fader(plug, 10, 10, 110, 0, kCtlGain, handle, c.horizontal, false);
    EXPECT_EQ(fader.Travel(), c.horizontal ? 90.0 : 100.0);  // the handle is 20 wide, 10 high
    // Makes up for the wider handle: 120 - 20 is again a travel of 100, so both directions share
    // the same expected numbers.
    if (c.horizontal) fader.trackLength = 110 + 10;
    fader.value = c.start;
    // Called directly, without a window, to test the arithmetic alone. The position is 0, 0
    // throughout because only the distances matter.
    fader.HandleDrag(0, 0, c.dx, c.dy, c.keys);
    EXPECT_NEAR(fader.value, c.end, 1e-12) << c.horizontal << " " << c.dx << " " << c.dy;
  }
}

TEST_F(FaderTest, BoundsHandleAndHits) {
  IFaderControl_New vertical(plug, 10, 20, 110, 6, kCtlGain, handle, false, true);
  EXPECT_EQ(vertical.drawBounds, IBounds(10, 20, 30, 136));  // the extra length lies below the track
  EXPECT_EQ(vertical.handleSize, 10);
  vertical.value = 1.0;
  EXPECT_EQ(vertical.HandleBounds(), IBounds(10, 20, 30, 30));  // value 1 at the top
  vertical.value = 0.255;
  // The offset of 74.5 is cut to 74 and added to the top at 20; rounding it up would give 95.
  EXPECT_EQ(vertical.HandleBounds(), IBounds(10, 94, 30, 104));  // down by int(100 x 0.745)
  EXPECT_TRUE(vertical.HitTest(15, 94));
  // The lower edge is exclusive: the handle covers the rows 94 to 103.
  EXPECT_FALSE(vertical.HitTest(15, 104));
  EXPECT_FALSE(vertical.HitTest(15, 40));  // on the track, away from the handle
  EXPECT_TRUE(vertical.IsOnHandle(29, 100));
  // The fader was built to react on its handle only, so the same point that missed above is a hit
  // once the whole track counts.
  vertical.handleOnly = false;
  EXPECT_TRUE(vertical.HitTest(15, 40));

  IFaderControl_New horizontal(plug, 10, 20, 110, 6, kCtlGain, handle, true, false);
  // The extra length of 6 does not widen a horizontal fader: its right edge is 10 + 110 = 120.
  EXPECT_EQ(horizontal.drawBounds, IBounds(10, 20, 120, 30));
  EXPECT_EQ(horizontal.handleSize, 20);
  horizontal.value = 0.5;
  // 10 + 0.5 x 90 = 55 for the left edge, with the handle's 20 pixels added for the right.
  EXPECT_EQ(horizontal.HandleBounds(), IBounds(55, 20, 75, 30));
  // Half the handle's width is subtracted, so its centre and not its edge lands on the point.
  horizontal.JumpToPoint(110, 25);  // (110 - 10 - 10) / 90
  EXPECT_EQ(horizontal.value, 1.0);
  vertical.JumpToPoint(15, 75);  // 1 - (75 - 20 - 5) / 100
  EXPECT_NEAR(vertical.value, 0.5, 1e-12);
}

// With a travel of 0 the distance cannot be divided by it, so neither a drag nor a jump may change
// the value, and the handle stays at the top.
TEST_F(FaderTest, NoTravelLeavesTheValueAlone) {
  IFaderControl_New fader(plug, 10, 20, 10, 0, kCtlGain, handle, false, false);  // track as long as the handle
  EXPECT_EQ(fader.Travel(), 0.0);
  fader.value = 0.4;
  fader.HandleDrag(0, 0, 0, -30, kNone);
  fader.JumpToPoint(15, 25);
  EXPECT_EQ(fader.value, 0.4);
  EXPECT_EQ(fader.HandleBounds(), IBounds(10, 20, 30, 30));
}

TEST_F(FaderTest, PressResendsWithoutJumpingAndDragsFromThere) {
  auto* fader = Add(new IFaderControlText(plug, 10, 20, 110, 0, 0, kCtlGain, handle, style, false, false, true));
  fader->value = 0.75;
  Click(20, 120);  // on the track far below the handle
  EXPECT_EQ(fader->value, 0.75);
  // Exactly one value, and the old one: the press sends what the fader already holds, although it
  // lands far from the handle.
  EXPECT_EQ(plug->SentValues(kCtlGain), (std::vector<double>{0.75}));
  // At 0.75 the handle covers the rows 45 to 54, so this press is on it. Moving 10 of 100 pixels
  // up adds 0.1.
  platform::InjectButton(*window, platform::MouseButton::Left, true, 20, 50);
  platform::InjectMouseMove(*window, 20, 40);
  platform::InjectButton(*window, platform::MouseButton::Left, false, 20, 40);
  EXPECT_NEAR(fader->value, 0.85, 1e-12);
  Keys(false, false, true);
  Click(20, 50);  // alt restores the default
  Keys(false, false, false);
  EXPECT_EQ(fader->value, 0.5);
  // Moves the value off the default that the Alt click has just restored, or the double click
  // would have nothing to prove.
  fader->value = 0.1;
  DoubleClick(20, 50);
  EXPECT_EQ(fader->value, 0.5);
  // The double click restored the default and must not open the text entry as well; that is left
  // to the right click below.
  EXPECT_EQ(editor->EntryField(), nullptr);
  Click(20, 125, platform::MouseButton::Right);
  EXPECT_NE(editor->EntryField(), nullptr);

  // The plain fader keeps value entry disabled.
  IFaderControl_New plain(plug, 10, 20, 110, 0, kCtlGain, handle, false, false);
  EXPECT_TRUE(plain.valueEntryDisabled);
}

TEST_F(FaderTest, ReadOutWithMinusInfinityAtTheZeroEnd) {
  IFaderControlText fader(plug, 10, 20, 110, 0, 4, kCtlGain, handle, style, false, false, true);
  // The track ends at 20 + 110 = 130, so the box starts at 116; the offset of 4 moves it sideways
  // only, from 10 to 14.
  EXPECT_EQ(fader.textBounds, IBounds(14, 116, 34, 130));  // 14 high at the bottom, shifted by the offset
  EXPECT_EQ(fader.entryBounds, fader.textBounds);
  EXPECT_FALSE(fader.valueEntryDisabled);
  char display[kDisplayTextLength + 1];
  char text[kReadoutTextLength + 1];
  IParamValue* gain = plug->ParameterAt(kCtlGain);
  // This fader is not added to the editor, so the test sets the parameter and the fader's value
  // itself and keeps the two in step.
  gain->value = gain->minimum;
  fader.value = 0.0;
  fader.ReadoutText(text);
  EXPECT_STREQ(text, "-INF dB");
  gain->value = 3.0;
  fader.value = gain->GetNormalized();
  fader.ReadoutText(text);
  ParameterDisplayText(plug, kCtlGain, display);
  EXPECT_STREQ(text, (std::string(display) + " dB").c_str());
  // With the option off, the zero end shows the parameter's own text like any other value.
  fader.minusInfAtZero = false;
  gain->value = gain->minimum;
  fader.value = 0.0;
  fader.ReadoutText(text);
  ParameterDisplayText(plug, kCtlGain, display);
  EXPECT_STREQ(text, (std::string(display) + " dB").c_str());
}

TEST_F(FaderTest, ReadOutShowsOnlyWhileThePointerIsOver) {
  editor->hoverHandling = true;
  auto* fader = Add(new IFaderControlText(plug, 10, 20, 110, 20, 0, kCtlGain, handle, style, false, false, true));
  // Puts the handle at the top, in the rows 20 to 29, far from the pixel sampled at (13, 137).
  // That pixel lies in the read-out box, which takes the last 14 rows of the control, 136 to 149.
  fader->value = 1.0;
  const uint32_t background = IArgbColour(191, 36, 36, 36).ToRaster();
  PaintAll();
  const uint32_t before = DrawnAt(13, 137);
  platform::InjectMouseMove(*window, 20, 25);
  EXPECT_TRUE(fader->hover);
  PaintAll();
  const uint32_t over = DrawnAt(13, 137);
  EXPECT_NE(over, before);
  EXPECT_NE(over, background);  // blended over what lies beneath at alpha 191
  platform::InjectMouseMove(*window, 200, 25);
  EXPECT_FALSE(fader->hover);
  PaintAll();
  // The pixel has to return to its first colour exactly, which shows that what lies beneath was
  // redrawn and no trace of the box remains.
  EXPECT_EQ(DrawnAt(13, 137), before);
}

TEST_F(FaderTest, ReadOutBoxHasRoundedCorners) {
  PaintAll();
  // One pixel serves as the reference for all four corners, so the area beneath has to be of one
  // colour.
  const uint32_t beneath = DrawnAt(10, 10);
  const IArgbColour fill(255, 250, 250, 0);
  EXPECT_TRUE(editor->FillRoundedBounds(fill, IBounds(10, 10, 30, 24), nullptr, 2, false));
  for (const auto& [x, y] : {std::pair{10, 10}, std::pair{29, 10}, std::pair{10, 23}, std::pair{29, 23}})
    EXPECT_EQ(DrawnAt(x, y), beneath) << x << " " << y;
  // Points on the edges right beside the corners, and (11, 11) one step inside, are filled: a
  // radius of 2 takes just the corner pixel away.
  for (const auto& [x, y] : {std::pair{20, 10}, std::pair{10, 16}, std::pair{29, 16}, std::pair{20, 23},
                             std::pair{11, 11}, std::pair{28, 22}})
    EXPECT_EQ(DrawnAt(x, y), fill.ToRaster()) << x << " " << y;
  EXPECT_EQ(DrawnAt(30, 16), beneath);
}

TEST_F(FaderTest, GuiScaleRescalesTrackHandleAndImage) {
  auto* fader = Add(new IFaderControl_New(plug, 10, 20, 110, 0, kCtlGain, handle, false, false));
  editor->guiScaleX = 1.5;
  editor->guiScaleY = 2.0;
  // The factors differ so that a mix-up of the axes shows. A vertical fader takes its lengths from
  // the second one: track 110 x 2 = 220, handle 10 x 2 = 20, travel 200. The image width uses the
  // first: 20 x 1.5 = 30.
  editor->ApplyScale(100, 100, 1.5, 2.0);
  EXPECT_EQ(fader->trackLength, 220);
  EXPECT_EQ(fader->handleSize, 20);
  EXPECT_EQ(fader->handleImage.width, 30);
  EXPECT_EQ(fader->handleImage.height, 20);
  EXPECT_EQ(fader->drawBounds, IBounds(15, 40, 45, 260));
  EXPECT_EQ(fader->Travel(), 200.0);
}

}  // namespace
