// The further controls: the fader that snaps to the pointer, the radio group and the frame-area
// switch, the invisible and overlay switches, the line knob, the caption, the address button,
// the file chooser, and the aux-parameter list.
#include <string>
#include <vector>

#include "framework/graphics/controls/IBitmapOverlayControl_New.h"
#include "framework/graphics/controls/ICaptionControl.h"
#include "framework/graphics/controls/IFaderControl.h"
#include "framework/graphics/controls/IInvisibleSwitchControl.h"
#include "framework/graphics/controls/IKnobLineControl.h"
#include "framework/graphics/controls/IOverlaySwitchControl.h"
#include "framework/graphics/controls/IRadioButtonsControl.h"
#include "framework/graphics/controls/ISwitchFramesControl.h"
#include "framework/graphics/controls/IURLControl.h"
#include "framework/graphics/menus/IFileChooserControl.h"
#include "framework/graphics/tests/ControlFixture.h"

namespace {

// Exercises the controls mostly by calling their handlers directly, with points worked out from
// the bounds, and then compares the control's value, the values that reached the plug-in and the
// pixels drawn. Controls built on the stack serve for geometry and values. Those checked through
// PaintAll are handed to the editor with Add first. The overlay switch moves its hit area when it
// is painted, so a paint has to come between setting its value and checking hitBounds.
const IMouseKeys kLeft(true, false, false, false, false), kRight(false, true, false, false, false),
    kShift(false, false, true, false, false);
// What a pixel shows where none of the tested controls has drawn.
constexpr uint32_t kBackground = 0xff1e1e3cu;

class FurtherControlTest : public ControlFixture {};

TEST_F(FurtherControlTest, FaderHandleFollowsTheValueAndSnapsToThePointer) {
  const ISkinImage handle = Image(kImgHandle);  // 20 x 10
  IFaderControl vertical(plug, 10, 10, 110, kCtlAmount, handle);
  EXPECT_EQ(vertical.drawBounds, IBounds(10, 10, 30, 120));
  EXPECT_EQ(vertical.hitBounds, vertical.drawBounds);
  vertical.value = 0.25;
  // -1.0 asks for the handle at the current value. The travel is the length less the handle, 110 -
  // 10 = 100, so 0.25 puts the top at 10 + 0.75 * 100 = 85.
  EXPECT_EQ(vertical.HandleBounds(-1.0), IBounds(10, 85, 30, 95));
  EXPECT_EQ(vertical.HandleBounds(0.0), IBounds(10, 110, 30, 120));  // the bottom
  EXPECT_EQ(vertical.HandleBounds(1.0), IBounds(10, 10, 30, 20));
  IFaderControl horizontal(plug, 10, 10, 120, kCtlAmount, handle, 1);
  EXPECT_EQ(horizontal.drawBounds, IBounds(10, 10, 130, 20));
  EXPECT_EQ(horizontal.HandleBounds(0.0), IBounds(10, 10, 30, 20));  // the left
  // The travel is 120 - 20 = 100, so the left edge is at 10 + 0.5 * 100 = 60.
  EXPECT_EQ(horizontal.HandleBounds(0.5), IBounds(60, 10, 80, 20));

  // A press centres the handle on the pointer. For the vertical fader y 65 puts the top at 60, and
  // 1 - (60 - 10) / 100 = 0.5. For the horizontal one x 60 puts the left edge at 50, and (50 - 10)
  // / 100 = 0.4. Points past the ends are held to 0 or 1.
  const struct {
    IFaderControl* fader;
    int x, y;
    double value;
  } presses[] = {
      {&vertical, 20, 65, 0.5},   {&vertical, 20, 15, 1.0},  {&vertical, 20, 200, 0.0},  // below: held at 0
      {&horizontal, 60, 15, 0.4}, {&horizontal, 0, 15, 0.0},
  };
  for (const auto& p : presses) {
    p.fader->HandlePress(p.x, p.y, kLeft);
    EXPECT_NEAR(p.fader->value, p.value, 1e-12) << p.x << "," << p.y;
    EXPECT_NEAR(plug->ParameterAt(kCtlAmount)->GetNormalized(), p.value, 1e-3);
  }
  // The deltas are zero, so the pointer position alone counts: the top goes to 35, and 1 - 25 /
  // 100 = 0.75.
  vertical.HandleDrag(20, 40, 0, 0, kLeft);
  EXPECT_NEAR(vertical.value, 0.75, 1e-12);
  // With shift held, a wheel turn of 10 adds 0.01.
  vertical.HandleWheel(0, 0, kShift, 10);
  EXPECT_NEAR(vertical.value, 0.76, 1e-12);

  // Handle only: the track beside the handle is not hit.
  vertical.value = 1.0;
  // At 1.0 the handle spans y 10 to 20, so y 100 lies on the bare track.
  EXPECT_TRUE(vertical.HitTest(20, 100));
  vertical.handleOnly = true;
  EXPECT_FALSE(vertical.HitTest(20, 100));
  EXPECT_TRUE(vertical.HitTest(20, 15));
}

TEST_F(FurtherControlTest, RadioGroupLayoutPressAndPaint) {
  const ISkinImage radio = Image(kImgRadio, 2);  // 16 x 16 frames
  const struct {
    int32_t direction;
    bool reverse;
    IBounds first, last;
  } layouts[] = {
      {1, false, {0, 0, 16, 16}, {84, 0, 100, 16}},  // gaps of (100 - 48) / 2
      {1, true, {84, 0, 100, 16}, {0, 0, 16, 16}},
      {0, false, {0, 0, 16, 16}, {0, 84, 16, 100}},
      {0, true, {0, 84, 16, 100}, {0, 0, 16, 16}},
  };
  for (const auto& l : layouts) {
    IRadioButtonsControl group(plug, IBounds(0, 0, 100, 100), kCtlMode, 3, radio, l.direction, l.reverse);
    ASSERT_EQ(group.ButtonCount(), 3);
    EXPECT_EQ(*group.Button(0), l.first);
    EXPECT_EQ(*group.Button(2), l.last);
    // The middle button starts at 16 + 26 = 42 along the axis in use and at 0 on the other, from
    // whichever end the order begins, so one sum serves all four layouts.
    EXPECT_EQ(group.Button(1)->left + group.Button(1)->top, 42);
  }

  // The buttons start at x 100, 142 and 184, so x 130 falls in the gap from 116 to 142.
  auto* group = Add(new IRadioButtonsControl(plug, IBounds(100, 50, 200, 66), kCtlMode, 3, radio, 1, false));
  group->HandlePress(145, 55, kLeft);   // button 1
  group->HandlePress(130, 55, kLeft);   // between buttons: the same value again
  group->HandlePress(190, 55, kRight);  // the value entry only
  // Button 1 of 3 gives 1 / 2. The right press at x 190 lies on button 2 and still sends nothing.
  EXPECT_EQ(plug->SentValues(kCtlMode), (std::vector<double>{0.5, 0.5}));
  PaintAll();
  // The point (150, 58) is (8, 8) inside button 1, and the second frame begins 16 rows further
  // down in the bitmap, which gives (8, 24).
  EXPECT_EQ(DrawnAt(150, 58), radio.bitmap->Pixel(8, 24));  // lit: frame 2
  EXPECT_EQ(DrawnAt(105, 58), radio.bitmap->Pixel(5, 8));
  // If these two pixels were alike, the checks above would pass even with the wrong frame drawn.
  EXPECT_NE(radio.bitmap->Pixel(8, 24), radio.bitmap->Pixel(5, 8));
}

TEST_F(FurtherControlTest, SwitchesByAreaByToggleAndAsOverlay) {
  // Four frames of 10 x 10 side by side: areas 2 pixels wide.
  ISwitchFramesControl frames(plug, 50, 50, kCtlMode, Image(kImgStrip4, 4), true);
  // 10 / 4 is cut to 2, so the areas end at x 58 and the last two columns belong to none of them.
  ASSERT_EQ(frames.AreaCount(), 4);
  EXPECT_EQ(*frames.Area(2), IBounds(54, 50, 56, 60));
  frames.HandlePress(55, 55, kRight);
  // Area 2 of 4 gives 2 / 3. The right button picks an area here, unlike in the radio group.
  EXPECT_NEAR(frames.value, 2.0 / 3.0, 1e-12);
  frames.HandlePress(59, 55, kLeft);  // beyond the last area: re-sent
  EXPECT_EQ(plug->SentValues(kCtlMode).size(), 2u);
  EXPECT_FALSE(frames.valueEntryDisabled);

  IInvisibleSwitchControl invisible(plug, IBounds(0, 0, 10, 10), kCtlSwitch);
  // Values from 0.5 up go to 0 and those below go to 1. The first pair is spelled out because the
  // element type of the list is deduced from it; bare braces alone would give no type.
  for (const auto& [from, to] : {std::pair{0.5, 0.0}, {0.2, 1.0}, {1.0, 0.0}, {0.49, 1.0}}) {
    invisible.value = from;
    invisible.HandlePress(1, 1, kLeft);
    EXPECT_EQ(invisible.value, to) << from;
  }
  EXPECT_TRUE(invisible.valueEntryDisabled);

  auto* overlay =
      Add(new IOverlaySwitchControl(plug, 100, 100, kCtlSwitch, Image(kImgStrip2, 2), IBounds(0, 0, 20, 20)));
  EXPECT_EQ(overlay->hitBounds, IBounds(100, 100, 110, 110));  // before the first paint
  overlay->value = 0.49;
  PaintAll();
  // The paint has moved the hit area: at 0.49 the switch counts as closed, draws nothing and
  // answers only on its small area.
  EXPECT_EQ(overlay->hitBounds, IBounds(0, 0, 20, 20));
  EXPECT_EQ(DrawnAt(105, 105), kBackground);
  overlay->value = 0.5;
  PaintAll();
  EXPECT_EQ(overlay->hitBounds, overlay->drawBounds);
  EXPECT_EQ(DrawnAt(105, 105), 0xffff0000u);  // the second frame
}

// The overlay with text: closed from the start (a click before any paint finds only its small
// area), a press opens it and the next closes it, and only while open its text is drawn.
TEST_F(FurtherControlTest, TextOverlayOpensOnItsAreaAndDrawsItsTextOnlyOpen) {
  const IArgbColour white(255, 255, 255, 255);
  auto* overlay = Add(new IBitmapOverlayControl_New(plug, 100, 100, Image(kImgMarker), "About", IFontStyle(12, &white),
                                                    IBounds(0, 0, 20, 20), IBounds(100, 110, 130, 130)));
  EXPECT_EQ(overlay->hitBounds, IBounds(0, 0, 20, 20));
  // No parameter stands behind this overlay; its value alone says whether it is open.
  EXPECT_EQ(overlay->paramIndex, -1);
  // Paints first and then counts the pure white pixels inside the text bounds, so the checks after
  // a call see the state as painted.
  const auto whitePixels = [&] {
    PaintAll();
    int n = 0;
    for (int y = 110; y < 130; ++y)
      for (int x = 100; x < 130; ++x) n += DrawnAt(x, y) == 0xffffffffu;
    return n;
  };
  EXPECT_EQ(whitePixels(), 0);
  // Sampled above the text bounds, which begin at y 110, so a later difference comes from the
  // image and not from the text.
  const uint32_t closed = DrawnAt(115, 105);
  for (const double expected : {1.0, 0.0, 1.0}) {
    // Called directly, so no hit test takes place and the same point closes the overlay as well as
    // opening it. The press works with no button set.
    overlay->HandlePress(5, 5, IMouseKeys());
    EXPECT_EQ(overlay->value, expected);
    const int drawn = whitePixels();
    if (expected > 0.5) {
      EXPECT_GT(drawn, 0);
      EXPECT_EQ(overlay->hitBounds, IBounds(100, 100, 130, 150));
      EXPECT_NE(DrawnAt(115, 105), closed);
    } else {
      EXPECT_EQ(drawn, 0);
      EXPECT_EQ(overlay->hitBounds, IBounds(0, 0, 20, 20));
    }
  }
}

TEST_F(FurtherControlTest, LineKnobReachesHalfTheWidthByDefault) {
  auto* knob = Add(new IKnobLineControl(plug, IBounds(100, 100, 140, 140), kCtlAmount, IArgbColour(255, 255, 255, 0),
                                        5.0, 0.0, 0.0, std::numbers::pi / 2));
  // An outer radius of 0 stands for half the width, 40 / 2.
  EXPECT_EQ(knob->outerRadius, 20.0f);
  EXPECT_EQ(knob->blend.mode, 1);
  knob->value = 0.0;  // straight up from the centre (120, 120), from radius 5 to 20
  PaintAll();
  EXPECT_EQ(DrawnAt(120, 101), 0xffffff00u);
  // Radius 6, just past the inner end at 5. The next point, at radius 2, lies inside that end and
  // stays bare.
  EXPECT_EQ(DrawnAt(120, 114), 0xffffff00u);
  EXPECT_EQ(DrawnAt(120, 118), kBackground);
  knob->value = 1.0;  // a quarter turn clockwise: to the right
  PaintAll();
  EXPECT_EQ(DrawnAt(138, 120), 0xffffff00u);
  // The line at the old angle must be gone after the second paint.
  EXPECT_EQ(DrawnAt(120, 101), kBackground);
}

TEST_F(FurtherControlTest, CaptionShowsTheValueAndTheLabel) {
  const IFontStyle style(12);
  // Asking for the label adds a space and then the unit. The space stays when no unit follows, as
  // in "2.00 ".
  const struct {
    int param;
    bool label;
    const char* text;
  } cases[] = {{kCtlGain, true, "0.0 dB"},
               {kCtlGain, false, "0.0"},
               {kCtlAmount, true, "2.00 "},
               {kCtlMode, true, "Off "}};  // a value text shows no unit
  for (const auto& c : cases) {
    ICaptionControl caption(plug, IBounds(0, 0, 80, 20), c.param, style, c.label);
    EXPECT_TRUE(caption.Paint(editor));
    EXPECT_STREQ(caption.text.Get(), c.text);
  }
  // Index 99 has no parameter behind it: the paint still succeeds and the text is empty.
  ICaptionControl unbound(plug, IBounds(0, 0, 80, 20), 99, style, true);
  EXPECT_TRUE(unbound.Paint(editor));
  EXPECT_STREQ(unbound.text.Get(), "");
}

TEST_F(FurtherControlTest, AddressButtonFallsBackAndCutsLongTexts) {
  const std::string kMain = "https://example.org/manual", kSpare = "https://example.org/";
  // An empty address gives way to the fallback, and with both null nothing is opened.
  const struct {
    const char *address, *fallback;
    bool online;
    std::vector<std::string> opened;
  } cases[] = {
      {kMain.c_str(), kSpare.c_str(), true, {kMain}},
      {"", kSpare.c_str(), true, {kSpare}},
      {nullptr, nullptr, true, {}},
      {kMain.c_str(), kSpare.c_str(), false, {}},  // neither opens offline
  };
  // The list of opened addresses grows through the whole test, so each round compares only the
  // entries added since this count.
  size_t before = 0;
  for (const auto& c : cases) {
    Backend().SetOnline(c.online);
    IURLControl url(plug, IBounds(0, 0, 10, 10), c.address, c.fallback, "Help");
    url.HandlePress(1, 1, kLeft);
    const std::vector<std::string>& all = Backend().AddressesOpened();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.opened);
    before = all.size();
  }
  Backend().SetOnline(true);
  const std::string longText(2000, 'x');
  IURLControl url(plug, IBounds(0, 0, 10, 10), longText.c_str(), longText.c_str(), longText.c_str());
  // Lengths without the terminator: of 2000 characters the address keeps 255 and the caption 1023.
  EXPECT_EQ(std::string(url.address).size(), 255u);
  EXPECT_EQ(std::string(url.caption).size(), 1023u);
}

TEST_F(FurtherControlTest, FileChooserTogglesPerDialogAndRedrawsOnceAfter) {
  IFileChooserControl chooser(plug, IBounds(0, 0, 20, 20), kCtlSwitch, Image(kImgStrip1), 0, "/presets/", "wav");
  Backend().AnswerFileDialog("/presets/a.wav");
  chooser.HandlePress(1, 1, kLeft);
  HeapString chosen;
  chooser.GetChosenFile(chosen);
  EXPECT_STREQ(chosen.Get(), "/presets/a.wav");
  EXPECT_EQ(chooser.value, 1.0);
  EXPECT_EQ(chooser.state, IFileChooserControl::kChosen);
  chooser.needsRedraw = false;  // as after the redraw of the press
  // This is more than a query: in kChosen it answers true once and moves the state to kIdle, so
  // the second call answers false. A further call in between would use up the redraw.
  EXPECT_TRUE(chooser.NeedsRedraw());
  EXPECT_EQ(chooser.state, IFileChooserControl::kIdle);
  EXPECT_FALSE(chooser.NeedsRedraw());

  // A scripted answer serves one dialog; with none set, this one counts as cancelled.
  chooser.HandlePress(1, 1, kLeft);  // cancelled: still toggles, no file
  chooser.GetChosenFile(chosen);
  EXPECT_STREQ(chosen.Get(), "");
  EXPECT_EQ(chooser.value, 0.0);
  EXPECT_EQ(Backend().FileDialogsShown().size(), 2u);

  // Without a plug-in the press opens no dialog, so the count stays at 2.
  IFileChooserControl detached(nullptr, IBounds(0, 0, 20, 20), -1, Image(kImgStrip1), 0, "", "");
  detached.HandlePress(1, 1, kLeft);
  EXPECT_EQ(detached.state, IFileChooserControl::kIdle);
  EXPECT_EQ(Backend().FileDialogsShown().size(), 2u);
}

TEST_F(FurtherControlTest, AuxListInsertsAndSendsInListOrder) {
  IInvisibleSwitchControl control(plug, IBounds(0, 0, 10, 10), kCtlSwitch);
  AuxParameterList& list = control.auxParams;
  // The index returned holds only until something is inserted ahead of it: kCtlGain moves from 0
  // to 1 with the next call, which is why SetAuxValue is given 1 further down.
  EXPECT_EQ(control.AddAuxParameter(kCtlGain), 0);
  ASSERT_NE(list.InsertAt(0.25, kCtlAmount, 0), nullptr);
  // An index equal to the count appends. With three entries in the list, 4 is past that point and
  // is refused, as is -1.
  ASSERT_NE(list.InsertAt(0.75, kCtlFreq, 2), nullptr);  // at the end
  EXPECT_EQ(list.InsertAt(1.0, kCtlMode, 4), nullptr);
  EXPECT_EQ(list.InsertAt(1.0, kCtlMode, -1), nullptr);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.At(0)->paramIndex, kCtlAmount);
  EXPECT_EQ(list.At(1)->paramIndex, kCtlGain);
  EXPECT_EQ(list.At(2)->paramIndex, kCtlFreq);
  EXPECT_EQ(list.At(3), nullptr);
  control.SetAuxValue(1, 0.5);
  control.SendAuxParametersFromGui();
  EXPECT_EQ(plug->SentValues(kCtlAmount), std::vector<double>{0.25});
  EXPECT_EQ(plug->SentValues(kCtlGain), std::vector<double>{0.5});
  EXPECT_EQ(plug->SentValues(kCtlFreq), std::vector<double>{0.75});
  EXPECT_EQ((std::vector<int>(plug->changes.end() - 3, plug->changes.end())),
            (std::vector<int>{kCtlAmount, kCtlGain, kCtlFreq}));

  control.value = 1.0;
  control.PromptAndRefresh(1, 1, kRight);  // entry disabled here: only the refresh sends
  // A single value also shows that sending the aux parameters left the control's own parameter
  // alone.
  EXPECT_EQ(plug->SentValues(kCtlSwitch), std::vector<double>{1.0});
}

}  // namespace
