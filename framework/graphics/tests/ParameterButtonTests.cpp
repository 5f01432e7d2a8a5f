// Parameter buttons: drag and wheel arithmetic, snapped wheel steps, read-out texts, entry
// bounds and what a click sends.
#include <string>
#include <vector>

#include "framework/graphics/controls/IParameterButtonExt.h"
#include "framework/graphics/controls/IParameterButtonExtFactor.h"
#include "framework/graphics/controls/IParameterButtonExtHz.h"
#include "framework/graphics/controls/IParameterButtonExtStepped.h"
#include "framework/graphics/tests/ControlFixture.h"

namespace {

// The third flag is shift, the fourth control and the fifth alt.
const IMouseKeys kNone, kShift(false, false, true, false, false), kCtrl(false, false, false, true, false),
    kBoth(false, false, true, true, false);

class ParameterButtonTest : public ControlFixture {
 protected:
  IFontStyle style{12};
};

// A full sweep takes the height times the gearing, 20 * 8 = 160 pixels, so 16 pixels up give 16 /
// 160 = 0.1. Shift makes that a tenth, control doubles it, and with both held shift wins. Upward
// movement is a negative dy, which is why 8 pixels down give -0.05.
TEST_F(ParameterButtonTest, DragIsFinerWithShiftAndCoarserWithControl) {
  // 20 pixels high, gearing 8, dragged 16 pixels up.
  const struct {
    IMouseKeys keys;
    int dy;
    double change;
  } cases[] = {{kNone, -16, 0.1}, {kShift, -16, 0.01}, {kCtrl, -16, 0.2}, {kBoth, -16, 0.01}, {kNone, 8, -0.05}};
  IParameterButtonExt button(plug, IBounds(0, 0, 60, 20), kCtlGain, style, 0, 8.0);
  for (const auto& c : cases) {
    button.value = 0.5;
    button.HandleDrag(0, 0, 0, c.dy, c.keys);
    EXPECT_NEAR(button.value - 0.5, c.change, 1e-12) << c.dy;
    // The drag must reach the parameter as well as the button, here checked with a wider
    // tolerance.
    EXPECT_NEAR(plug->ParameterAt(kCtlGain)->GetNormalized(), button.value, 1e-3);
  }
  // A horizontal button reads dx and measures by its width: 16 / (40 * 8) = 0.05. Movement to the
  // right lowers the value.
  IParameterButtonExt horizontal(plug, IBounds(0, 0, 40, 20), kCtlGain, style, 1, 8.0);
  horizontal.value = 0.5;
  horizontal.HandleDrag(0, 0, 16, 0, kNone);
  EXPECT_NEAR(horizontal.value, 0.45, 1e-12);
}

// A notch is worth 0.01, with shift 0.001 and with control 0.05; shift wins over control, and the
// number of notches multiplies the step.
TEST_F(ParameterButtonTest, WheelStepsInNormalisedUnitsWithTheMouseHeld) {
  const struct {
    IMouseKeys keys;
    int delta;
    double change;
  } cases[] = {{kNone, 1, 0.01}, {kShift, 1, 0.001}, {kCtrl, 1, 0.05}, {kBoth, 1, 0.001}, {kNone, -2, -0.02}};
  auto* button = Add(new IParameterButtonExt(plug, IBounds(10, 10, 70, 30), kCtlGain, style));
  auto* hz = Add(new IParameterButtonExtHz(plug, IBounds(10, 40, 70, 60), kCtlGain, style));
  std::vector<bool> held;
  // Notes the editor's mouse flag at the moment of each change. The flag is down again once
  // HandleWheel returns, so it cannot be checked afterwards.
  plug->onChange = [&](int) { held.push_back(editor->mouseDown); };
  // The braced list needs a single element type, hence the cast of the derived pointer.
  for (IParameterButtonExt* b : {button, static_cast<IParameterButtonExt*>(hz)})
    for (const auto& c : cases) {
      b->value = 0.5;
      b->HandleWheel(20, 20, c.keys, c.delta);
      EXPECT_NEAR(b->value - 0.5, c.change, 1e-12) << c.delta;
      EXPECT_FALSE(editor->mouseDown);
    }
  // Two buttons with five cases each. This must stop the test on a mismatch, since the loop below
  // indexes the list up to 9.
  ASSERT_EQ(held.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(held[i], i < 5) << i;  // the Hz button leaves the flag alone
  // Injected notches arrive the same way.
  button->value = 0.5;
  // A wheel delta of 120 is one notch, so the value moves by the same 0.01 as the direct calls.
  platform::InjectWheel(*window, 20, 20, 120);
  EXPECT_NEAR(button->value, 0.51, 1e-12);
}

TEST_F(ParameterButtonTest, SteppedWheelSnapsToTheGridThenSteps) {
  // Amount runs 0..10 in steps of 0.01.
  const struct {
    double plain;
    IMouseKeys keys;
    int delta;
    double expected;
  } cases[] = {
      {2.6, kNone, 1, 4.0},   {2.6, kNone, -1, 2.0},  {2.64, kShift, 1, 2.7}, {2.5, kNone, 0, 3.0},  // halfway goes up
      {2.6, kCtrl, 1, 6.0},   {9.5, kNone, 3, 10.0},  // held in the range
      {0.4, kNone, -2, 0.0},
  };
  auto* button = Add(new IParameterButtonExtStepped(plug, IBounds(10, 10, 70, 30), kCtlAmount, style, 0, 32.0, -1, 1.0,
                                                   0.1, 3.0));
  IParamValue* param = plug->ParameterAt(kCtlAmount);
  std::vector<bool> held;
  plug->onChange = [&](int) { held.push_back(editor->mouseDown); };
  for (const auto& c : cases) {
    // The button holds normalised values, so the plain ones are converted on the way in and out;
    // 2.6 of 0..10 is 0.26.
    button->value = param->PlainToNormalized(c.plain);
    button->HandleWheel(20, 20, c.keys, c.delta);
    EXPECT_NEAR(param->NormalizedToPlain(button->value), c.expected, 1e-9) << c.plain << " " << c.delta;
  }
  // One notification for each of the seven cases, the one with no notches included, and each with
  // the mouse flag set.
  EXPECT_EQ(held, std::vector<bool>(7, true));
  EXPECT_FALSE(editor->mouseDown);
  // A zero step has no grid: the value stays.
  button->wheelStep = 0.0;
  button->value = 0.3;
  button->HandleWheel(20, 20, kNone, 1);
  EXPECT_EQ(button->value, 0.3);
}

TEST_F(ParameterButtonTest, ReadOutTexts) {
  IParameterButtonExt plain(plug, IBounds(0, 0, 60, 20), kCtlMode, style);
  IParameterButtonExtFactor factor(plug, IBounds(0, 0, 60, 20), kCtlAmount, style);
  IParameterButtonExtHz hz(plug, IBounds(0, 0, 60, 20), kCtlFreq, style);
  char text[80];
  plug->ParameterAt(kCtlMode)->value = 2;
  plain.ReadOutText(text, sizeof text);
  EXPECT_STREQ(text, "Mid");  // value texts are used
  factor.ReadOutText(text, sizeof text);
  EXPECT_STREQ(text, "x 2.00");
  // The decimals fall from three below 100 to two below 1000, one below 10000 and none above. They
  // are chosen from the value before it is rounded, so 9999.96 still gets one and reads "10000.0".
  const struct {
    double value;
    const char* text;
  } cases[] = {{99.5, "99.500"}, {100.0, "100.00"}, {999.99, "999.99"}, {1000.0, "1000.0"},
               {12345.6, "12346"}, {-3.25, "-3.250"}, {9999.96, "10000.0"}};
  for (const auto& c : cases) {
    plug->ParameterAt(kCtlFreq)->value = c.value;
    hz.ReadOutText(text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.value;
  }
  // The size counts the terminating null: of "10000.0", left by the last case, three characters
  // fit in 4 bytes.
  hz.ReadOutText(text, 4);  // cut to the room given
  EXPECT_STREQ(text, "100");
}

TEST_F(ParameterButtonTest, EntryBoundsCentreOnASingleLineStyle) {
  // With vertical 3 the entry is as high as the font and centred: the middle is row 30, and 6 to
  // either side gives 24..36. A font of size 4 still gets 6 rows, 27..33. With vertical 0 the
  // entry covers the whole button.
  const struct {
    int vertical, size;
    IBounds entry;
  } cases[] = {{3, 12, IBounds(10, 24, 70, 36)}, {3, 4, IBounds(10, 27, 70, 33)}, {0, 12, IBounds(10, 20, 70, 40)}};
  for (const auto& c : cases) {
    IFontStyle s(c.size);
    s.vertical = c.vertical;
    IParameterButtonExt button(plug, IBounds(10, 20, 70, 40), kCtlGain, s);
    EXPECT_EQ(button.entryBounds, c.entry) << c.vertical << " " << c.size;
    EXPECT_EQ(button.textBounds, IBounds(10, 20, 70, 40));
    EXPECT_FALSE(button.valueEntryDisabled);
    EXPECT_EQ(button.entryLengthLimit, 8);
  }
}

TEST_F(ParameterButtonTest, RescaleUsesTheEditorsScaleForBoundsAndTruncates) {
  IFontStyle s(12);
  s.vertical = 3;
  auto* button = Add(new IParameterButtonExtStepped(plug, IBounds(10, 20, 70, 40), kCtlAmount, s, 0, 32.0, 30, 1.0,
                                                   0.1, 3.0));
  editor->guiScaleX = editor->guiScaleY = 1.5;
  // The entry is rebuilt from the scaled font and not just multiplied: size 18 around the middle
  // row 45 gives 36..54. The drag length grows from 30 to 45 likewise.
  editor->ApplyScale(100, 100, 1.5, 1.5);
  EXPECT_EQ(button->textBounds, IBounds(15, 30, 105, 60));
  EXPECT_EQ(button->entryBounds, IBounds(15, 36, 105, 54));
  EXPECT_EQ(button->textStyle.size, 18);
  EXPECT_EQ(button->dragLength, 45);
  EXPECT_EQ(button->drawBounds, IBounds(15, 30, 105, 60));
}

TEST_F(ParameterButtonTest, ClicksResendRestoreOrOpenEntry) {
  auto* button = Add(new IParameterButtonExt(plug, IBounds(10, 10, 70, 30), kCtlGain, style));
  button->SyncFromParameter();
  // Parameter and button are brought to the same value first, so the click has nothing to change
  // and what it sends is purely a resend.
  plug->ParameterAt(kCtlGain)->SetFromNormalized(0.75);
  button->value = 0.75;
  Click(20, 20);  // a plain click resends the value, once, inside one edit
  EXPECT_EQ(plug->SentValues(kCtlGain), (std::vector<double>{0.75}));
  EXPECT_EQ(plug->CallsOf(HostCallKind::BeginEdit).size(), 1u);
  EXPECT_EQ(plug->CallsOf(HostCallKind::EndEdit).size(), 1u);
  Keys(false, false, true);
  Click(20, 20);  // alt restores the default
  // Alt has to be released here, or the clicks below would run with it still held.
  Keys(false, false, false);
  EXPECT_EQ(button->value, 0.5);
  // Moved away from the default, so that a return to 0.5 proves the double click restored it.
  button->value = 0.2;
  DoubleClick(20, 20);
  EXPECT_EQ(button->value, 0.5);
  EXPECT_EQ(editor->EntryField(), nullptr);
  Click(20, 20, platform::MouseButton::Right);
  EXPECT_NE(editor->EntryField(), nullptr);
  // Alt on a control without a default does nothing.
  button->defaultValue = -1.0;
  button->value = 0.3;
  button->HandlePress(20, 20, IMouseKeys(true, false, false, false, true));
  EXPECT_EQ(button->value, 0.3);
}

// With doubleClickEntersValue set, a double click opens the entry field and no longer restores the
// default, so 0.2 has to survive it.
TEST_F(ParameterButtonTest, ADoubleClickOpensEntryWhereSetSoAndKeepsTheValue) {
  // Both kinds, with a centred style.
  IFontStyle centred = style;
  centred.vertical = 3;
  centred.size = 13;
  IParameterButtonExt* buttons[] = {
      Add(new IParameterButtonExt(plug, IBounds(10, 10, 70, 32), kCtlGain, centred)),
      Add(new IParameterButtonExtHz(plug, IBounds(10, 40, 70, 62), kCtlAmount, centred))};
  for (IParameterButtonExt* button : buttons) {
    button->doubleClickEntersValue = true;
    button->SyncFromParameter();
    button->value = 0.2;
    // The middle row lies within the centred entry bounds, which are lower than the button.
    const int y = (button->drawBounds.top + button->drawBounds.bottom) / 2;
    DoubleClick(20, y);
    EXPECT_DOUBLE_EQ(button->value, 0.2);
    ASSERT_NE(editor->EntryField(), nullptr);
    // The field is closed before the next round; left open, it would satisfy that round's check by
    // itself.
    editor->CancelTextEntry();
  }
}

}  // namespace
