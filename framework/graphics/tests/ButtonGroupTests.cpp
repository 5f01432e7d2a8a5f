// Radio groups, momentary drag and push buttons and the coloured-bar value buttons: layout,
// lit button, presses and what reaches the plug-in, the hidden cursor and the read-outs.
#include <vector>

#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/IDragButton.h"
#include "framework/graphics/controls/IParameterButton_ColoredBar.h"
#include "framework/graphics/controls/IParameterButton_ColoredBarHz.h"
#include "framework/graphics/controls/IParameterButton_ColoredBarStepped.h"
#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/IRadioButtonsControl_4.h"
#include "framework/graphics/controls/IRadioButtonsControl_6.h"
#include "framework/graphics/controls/ISwitchControl_Push.h"
#include "framework/graphics/controls/RadioButtonLayout.h"
#include "framework/graphics/tests/ControlFixture.h"

namespace {

const IMouseKeys kNone, kShift(false, false, true, false, false), kCtrl(false, false, false, true, false);

class ButtonGroupTest : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    radio = Image(kImgRadio, 2);  // 16 x 16 frames
    ASSERT_NE(radio.bitmap, nullptr);
  }
  ISkinImage radio;
};

TEST_F(ButtonGroupTest, ValueLightsTheNearestButton) {
  const struct {
    int count;
    double value;
    int lit;
  } cases[] = {{3, 0.5, 1}, {3, 0.26, 1}, {3, 0.24, 0}, {3, 0.0, 0}, {3, 1.0, 2}, {3, 1.4, 2}, {3, -0.3, 0},
               {1, 0.7, 0}, {2, 0.5, 1}};
  for (const auto& c : cases) EXPECT_EQ(IRadioButtonsControl_3::LitButton(c.count, c.value), c.lit) << c.value;
  EXPECT_EQ(IRadioButtonsControl_3::ButtonValue(3, 1), 0.5);
  EXPECT_EQ(IRadioButtonsControl_3::ButtonValue(3, 2), 1.0);
  EXPECT_EQ(IRadioButtonsControl_3::ButtonValue(1, 0), 0.0);  // a group of one has nothing to divide
}

TEST_F(ButtonGroupTest, LayoutInARowOrAColumn) {
  const struct {
    IBounds bounds;
    int orientation;
    bool reverse;
    IBounds first, last;
  } cases[] = {
      // Row: 100 - 48 = 52 spare, a gap of 17 after each button.
      {IBounds(10, 20, 110, 40), IRadioButtonsControl_3::kRow, false, IBounds(10, 20, 26, 36), IBounds(76, 20, 92, 36)},
      // Column: 70 - 48 = 22 spare, gaps of 7.
      {IBounds(10, 20, 30, 90), IRadioButtonsControl_3::kColumn, false, IBounds(10, 20, 26, 36),
       IBounds(10, 66, 26, 82)},
      // Reversed: from the far edge, the spare length between the buttons (gaps of 26).
      {IBounds(10, 20, 110, 40), IRadioButtonsControl_3::kRow, true, IBounds(94, 20, 110, 36),
       IBounds(10, 20, 26, 36)},
      {IBounds(10, 20, 30, 90), 7, true, IBounds(10, 74, 26, 90), IBounds(10, 20, 26, 36)},
  };
  for (const auto& c : cases) {
    IRadioButtonsControl_3 group(plug, c.bounds, kCtlMode, radio, radio, radio, c.orientation, c.reverse);
    EXPECT_EQ(group.ButtonBounds()[0], c.first) << c.orientation << " " << c.reverse;
    EXPECT_EQ(group.ButtonBounds()[2], c.last) << c.orientation << " " << c.reverse;
    EXPECT_TRUE(group.valueEntryDisabled);
  }
  // A group of one button, reversed, has no gap to divide.
  IRadioButtonsControl_3 single(plug, IBounds(10, 20, 110, 40), kCtlMode, radio, radio, radio,
                                IRadioButtonsControl_3::kRow, true);
  single.buttonCount = 1;
  RadioButtonLayout(&single);
  EXPECT_EQ(single.ButtonBounds()[0], IBounds(94, 20, 110, 36));
}

TEST_F(ButtonGroupTest, PressSelectsAButtonAndPaintsItLit) {
  auto* group = Add(new IRadioButtonsControl_3(plug, IBounds(10, 20, 110, 40), kCtlMode, radio, radio, radio,
                                               IRadioButtonsControl_3::kRow, false));
  Click(80, 25);
  EXPECT_EQ(group->value, 1.0);
  Click(45, 25);
  EXPECT_EQ(group->value, 0.5);
  Click(30, 25);  // between two buttons: the unchanged value is sent again
  EXPECT_EQ(group->value, 0.5);
  EXPECT_EQ(plug->SentValues(kCtlMode), (std::vector<double>{1.0, 0.5, 0.5}));
  Click(12, 22, platform::MouseButton::Right);  // changes and sends nothing
  EXPECT_EQ(group->value, 0.5);
  EXPECT_EQ(plug->SentValues(kCtlMode).size(), 3u);
  Keys(false, false, true);
  Click(80, 25);  // alt restores the default
  Keys(false, false, false);
  EXPECT_EQ(group->value, 0.0);

  group->value = 0.5;
  PaintAll();
  const uint32_t unlit = radio.bitmap->Pixel(8, 8), lit = radio.bitmap->Pixel(8, 24);
  EXPECT_EQ(DrawnAt(18, 28), unlit);
  EXPECT_EQ(DrawnAt(51, 28), lit);
  EXPECT_EQ(DrawnAt(84, 28), unlit);
}

// Four buttons 48 pixels apart, the fourth image for the last; pressed as the group of three.
TEST_F(ButtonGroupTest, FourButtonRowStepsByItsPitchAndPressesAsTheGroupOfThree) {
  const ISkinImage other = Image(kImgStrip2, 2);
  auto* group = Add(new IRadioButtonsControl_4(plug, IBounds(10, 20, 202, 60), kCtlMode, radio, radio, radio, other));
  EXPECT_EQ(group->buttons[0], IBounds(10, 20, 26, 36));
  EXPECT_EQ(group->buttons[3], IBounds(10 + 144, 20, 10 + 144 + other.width, 20 + other.height / 2));
  Click(108, 25);  // the third button
  EXPECT_EQ(group->value, 2.0 / 3);
  Click(40, 25);  // beside every button: sent unchanged
  Click(12, 22, platform::MouseButton::Right);
  EXPECT_EQ(plug->SentValues(kCtlMode), (std::vector<double>{2.0 / 3, 2.0 / 3}));
  Keys(false, false, true);
  Click(160, 25);
  Keys(false, false, false);
  EXPECT_EQ(group->value, 0.0);

  group->value = 2.0 / 3;
  PaintAll();
  const uint32_t unlit = radio.bitmap->Pixel(8, 8), lit = radio.bitmap->Pixel(8, 24);
  EXPECT_EQ(DrawnAt(18, 28), unlit);
  EXPECT_EQ(DrawnAt(114, 28), lit);
}

// Five buttons from the left edge, the spare width in a gap after each, each its own image slot
// (the sixth unused); button i stands for i / 4, pressed as the group of three.
TEST_F(ButtonGroupTest, FiveButtonRowLaysOutFromTheLeftAndPressesAsTheGroupOfThree) {
  const ISkinImage other = Image(kImgStrip2, 2);
  const ISkinImage slots[6] = {radio, radio, radio, radio, other, other};
  // 125 - 5 x 16 = 45 spare: a gap of 9 after each button.
  auto* group = Add(new IRadioButtonsControl_6(plug, IBounds(10, 20, 135, 51), kCtlMode, slots));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(group->buttons[i], IBounds(10 + 25 * i, 20, 26 + 25 * i, 36)) << i;
  for (int i = 0; i < 5; ++i) {
    Click(12 + 25 * i, 22);
    EXPECT_EQ(group->value, i / 4.0) << i;
  }
  Click(30, 22);  // between two buttons: the unchanged value is sent again
  EXPECT_EQ(group->value, 1.0);
  EXPECT_EQ(plug->SentValues(kCtlMode), (std::vector<double>{0, 0.25, 0.5, 0.75, 1.0, 1.0}));
  group->value = 1.0;
  PaintAll();
  const uint32_t unlit = radio.bitmap->Pixel(8, 8);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(DrawnAt(18 + 25 * i, 28), unlit) << i;
  EXPECT_EQ(DrawnAt(118, 20 + other.height / 2 - 1), other.bitmap->Pixel(8, other.height - 1));  // lit, its own image
}

// Spread, the four share the bounds' width with equal gaps between them (none when the width
// is just theirs), and a press selects the button under it.
TEST_F(ButtonGroupTest, FourSpreadButtonsShareTheWidthAndPressByTheirBounds) {
  const struct { int width, gap; } cases[] = {{64, 0}, {100, 12}, {101, 12}};
  for (const auto& c : cases) {
    auto* group = Add(new IRadioButtonsControl_4(plug, IBounds(10, 20, 10 + c.width, 80), kCtlMode, radio, radio, radio,
                                                 radio, IRadioButtonsControl_4::kSpread));
    for (int k = 0; k < 4; ++k) {
      const int left = 10 + k * (16 + c.gap);
      EXPECT_EQ(group->buttons[k], IBounds(left, 20, left + 16, 36)) << c.width << " " << k;
    }
    Click(group->buttons[2].left + 1, 30);
    EXPECT_EQ(group->value, 2.0 / 3) << c.width;
    // Touching buttons: the last pixel of one and the first of the next.
    Click(group->buttons[1].right - 1, 25);
    EXPECT_EQ(group->value, 1.0 / 3) << c.width;
    group->SetHidden(true);
  }
}

TEST_F(ButtonGroupTest, GuiScaleLaysTheButtonsOutAgain) {
  auto* group = Add(new IRadioButtonsControl_3(plug, IBounds(10, 20, 110, 40), kCtlMode, radio, radio, radio,
                                               IRadioButtonsControl_3::kRow, false));
  editor->guiScaleX = editor->guiScaleY = 2.0;
  editor->ApplyScale(100, 100, 2.0, 2.0);
  EXPECT_EQ(group->drawBounds, IBounds(20, 40, 220, 80));
  EXPECT_EQ(group->images[0].width, 32);
  EXPECT_EQ(group->ButtonBounds()[0], IBounds(20, 40, 52, 72));
  EXPECT_EQ(group->ButtonBounds()[1], IBounds(54 + 32, 40, 54 + 64, 72));  // gap int((200 - 96) / 3) = 34
}

TEST_F(ButtonGroupTest, DragButtonReportsMovementOnlyDuringItsCommand) {
  auto* button = Add(new IDragButton(plug, 20, 20, kFirstCode + 3, Image(kImgStrip2, 2)));
  std::vector<std::vector<int>> seen;  // dragging, wheeling, movement during each command
  plug->onChange = [&](int) { seen.push_back({button->dragging, button->wheeling, button->movement}); };
  platform::InjectButton(*window, platform::MouseButton::Left, true, 22, 22);
  EXPECT_EQ(button->value, 1.0);
  platform::InjectMouseMove(*window, 22, 27);
  platform::InjectButton(*window, platform::MouseButton::Left, false, 22, 27);
  EXPECT_EQ(button->value, 0.0);
  platform::InjectWheel(*window, 22, 22, -240);
  EXPECT_EQ(plug->Codes(), (std::vector<int>{kFirstCode + 3, kFirstCode + 3}));
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1, 0, 5}, {0, 1, -2}}));
  EXPECT_FALSE(button->dragging || button->wheeling);
}

TEST_F(ButtonGroupTest, PushSwitchReturnsToZeroAlsoWhenReleasedOutside) {
  auto* push = Add(new ISwitchControl_Push(plug, 20, 20, kCtlSwitch, Image(kImgStrip2, 2)));  // black, red
  for (const int releaseAt : {23, 150}) {  // inside, then outside
    plug->ClearCalls();
    platform::InjectButton(*window, platform::MouseButton::Left, true, 22, 22);
    EXPECT_EQ(push->value, 1.0);
    PaintAll();
    EXPECT_EQ(DrawnAt(25, 25) & 0xffffff, 0xff0000u) << "held: frame 2";
    platform::InjectMouseMove(*window, releaseAt, releaseAt);
    platform::InjectButton(*window, platform::MouseButton::Left, false, releaseAt, releaseAt);
    EXPECT_EQ(push->value, 0.0);
    PaintAll();
    EXPECT_EQ(DrawnAt(25, 25) & 0xffffff, 0u) << "released: frame 1";
    // Both values inside the one edit the press began.
    EXPECT_EQ(EditCallKinds(plug->Calls(), kCtlSwitch),
              (std::vector<HostCallKind>{HostCallKind::BeginEdit, HostCallKind::SendValue, HostCallKind::SendValue,
                                         HostCallKind::EndEdit}))
        << releaseAt;
    EXPECT_EQ(plug->SentValues(kCtlSwitch), (std::vector<double>{1.0, 0.0})) << releaseAt;
  }
}

TEST_F(ButtonGroupTest, PushSwitchFollowsTheGuiScale) {
  auto* push = Add(new ISwitchControl_Push(plug, 20, 20, kCtlSwitch, Image(kImgStrip2, 2)));  // 10 x 10 frames
  editor->guiScaleX = editor->guiScaleY = 2.0;
  editor->ApplyScale(100, 100, 2.0, 2.0);
  EXPECT_EQ(push->drawBounds, IBounds(40, 40, 60, 60));
  EXPECT_EQ(push->image.width, 20);
  EXPECT_EQ(push->image.height, 40);
  Click(58, 58);
  EXPECT_EQ(plug->SentValues(kCtlSwitch), (std::vector<double>{1.0, 0.0}));
}

TEST_F(ButtonGroupTest, ColouredBarHidesTheCursorWhileDragging) {
  const ISkinImage box = Image(kImgValueBox);  // 60 x 24
  auto* bar = Add(new IParameterButton_ColoredBar(plug, 20, 30, kCtlAmount, box, IFontStyle(12), IArgbColour(255, 75, 101, 62),
                                                  true, false, false, false, 8.0));
  EXPECT_EQ(bar->drawBounds, IBounds(20, 30, 80, 54));
  EXPECT_EQ(bar->gearing, 40.0);
  EXPECT_EQ(bar->textBounds, IBounds(22, 39, 78, 43));
  EXPECT_EQ(bar->barBounds, IBounds(28, 40, 72, 44));
  EXPECT_STREQ(bar->textStyle.face, "Verdana");
  platform::SetCursorPos(140, 85);  // (40, 35) in the editor
  platform::InjectButton(*window, platform::MouseButton::Left, true, 40, 35);
  EXPECT_FALSE(Backend().CursorVisible());
  platform::InjectMouseMove(*window, 40, 30);
  platform::InjectButton(*window, platform::MouseButton::Left, false, 40, 30);
  EXPECT_TRUE(Backend().CursorVisible());
  EXPECT_EQ(platform::GetCursorPos().x, 140);
  EXPECT_EQ(platform::GetCursorPos().y, 85);
  // Up by 5 over the height 24 and the gearing 40.
  EXPECT_NEAR(bar->value, 5.0 / 24 / 40, 1e-12);
  // Right click and alt keep the cursor.
  Click(40, 35, platform::MouseButton::Right);
  EXPECT_TRUE(Backend().CursorVisible());
  EXPECT_NE(editor->EntryField(), nullptr);
}

TEST_F(ButtonGroupTest, ColouredBarTextsAndSteppedWheel) {
  const ISkinImage box = Image(kImgValueBox);
  IParameterButton_ColoredBar ratio(plug, 20, 30, kCtlAmount, box, IFontStyle(12), IArgbColour(), true, true, true,
                                    false, 8.0);
  EXPECT_EQ(ratio.textBounds, IBounds(22, 35, 78, 47));  // compact
  IParamValue* amount = plug->ParameterAt(kCtlAmount);  // 0..10
  char text[kParamDisplaySize + 8];
  amount->value = 10.0;
  ratio.ReadOutText(text, sizeof text);
  EXPECT_STREQ(text, "inf");
  amount->value = 4.0;
  ratio.ReadOutText(text, sizeof text);
  char display[kParamDisplaySize];
  amount->FormatDisplay(4.0, false, display, true);
  EXPECT_STREQ(text, (std::string(display) + " : 1").c_str());

  IParameterButton_ColoredBarHz hz(plug, 20, 30, kCtlFreq, box, IFontStyle(12), IArgbColour(), true, false, false,
                                   false, 8.0);
  IParamValue* freq = plug->ParameterAt(kCtlFreq);
  const struct {
    double value;
    const char* text;
  } frequencies[] = {{99.5, "99.500"}, {150.0, "150.00"}, {2500.0, "2500.0"}, {12000.0, "12000"}, {-5.0, "-5.000"}};
  for (const auto& f : frequencies) {
    freq->value = f.value;
    hz.ReadOutText(text, sizeof text);
    EXPECT_STREQ(text, f.text);
  }

  IParameterButton_ColoredBarStepped stepped(plug, 20, 30, kCtlAmount, box, IFontStyle(12), IArgbColour(), true,
                                             false, false, false, 8.0, 30, 1.0, 0.1, 3.0);
  const struct {
    IMouseKeys keys;
    int delta;
    double start, end;
  } wheels[] = {{kNone, 1, 2.6, 4.0}, {kNone, -1, 2.6, 2.0}, {kShift, 1, 2.64, 2.7}, {kCtrl, 1, 2.6, 6.0}};
  for (const auto& w : wheels) {
    stepped.value = amount->PlainToNormalized(w.start);
    stepped.HandleWheel(0, 0, w.keys, w.delta);
    EXPECT_NEAR(amount->NormalizedToPlain(stepped.value), w.end, 1e-9) << w.start << " " << w.delta;
  }
  stepped.normalStep = 0.0;  // no grid: nothing moves
  stepped.value = 0.3;
  stepped.HandleWheel(0, 0, kNone, 1);
  EXPECT_EQ(stepped.value, 0.3);
}

}  // namespace
