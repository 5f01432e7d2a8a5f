// The vector-drawn controls driven as an editor drives them: value arithmetic of the fields,
// what each press and release sends, the states they paint and the radio group's layout.
#include <cmath>
#include <vector>

#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/IBitmapControlClick.h"
#include "framework/graphics/controls/IControlClick.h"
#include "framework/graphics/controls/ISwitchControl_Layout.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/tests/ControlFixture.h"
#include "framework/graphics/vector/IBitmapControlClickNew_SVG1.h"
#include "framework/graphics/vector/IBitmapControl_SVG1.h"
#include "framework/graphics/vector/IParameterButton_SVG1Stepped.h"
#include "framework/graphics/vector/IRadioButtonsControl7_SVG1.h"
#include "framework/graphics/vector/ISwitchControl_SVG1.h"
#include "framework/graphics/vector/ITextControl_SVG1.h"
#include "framework/graphics/vector/VectorShapeTable.h"

namespace {

// The five flags stand for left, right, shift, ctrl and alt, in that order. kShift and kCtrl carry
// no button because they go with drags and wheel turns, while kAlt sets left as well, since the
// alt reset is tested as a left press.
const IMouseKeys kNone, kLeft(true, false, false, false, false), kRight(false, true, false, false, false),
    kShift(false, false, true, false, false), kCtrl(false, false, false, true, false),
    kAlt(true, false, false, false, true);

// Shades of red tell the states apart: state i fills with red 10 * (i + 1).
uint32_t StateColour(int state) { return 0xff000000u | uint32_t(10 * (state + 1)) << 16; }

// Builds vector controls on shapes from a table of its own. Shape() gives every state its own red,
// so a test sets a value or presses a control, paints that control alone through PaintedAt() and
// reads from a single pixel which state was shown. Some tests go through the editor with Click(),
// others call the Handle methods directly to choose the exact keys and distances.
class VectorControlTest : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    // Shape() uses what GetItem() returns without a check, so the table has to be filled first. A
    // fatal failure here keeps the test body from running.
    ASSERT_TRUE(table.Preallocate());
  }
  // A shape of the given states, with a white text element of size 12 on a second layer.
  VectorShape* Shape(int index, int states, bool withText = true) {
    // Layers are appended to the table's item, so two calls with the same index in one test would
    // pile up on one shape. Tests that need several shapes therefore pass a different index for
    // each.
    VectorShape* shape = table.GetItem(index);
    auto* face = new VectorShapeList;
    for (int i = 0; i < states; ++i) {
      VectorShapeStyle* e = face->At(face->AddDefaultShape());
      // A plain rectangle fills its corners too, which lets tests probe pixels close to the edge
      // such as (12, 12).
      e->kind = VectorShapeStyle::kRectangle;
      e->fillColour = IArgbColour(255, 10 * (i + 1), 0, 0);
    }
    shape->AddLayer(face);
    // The text layer goes on last because the last layer supplies the reference element, from
    // which a field takes its text style. Tests that read bare face colours pass false.
    if (withText) {
      auto* label = new VectorShapeList;
      label->AddTextShape(HeapString(""), IArgbColour(255, 255, 255, 255), 12, 0, 1);
      shape->AddLayer(label);
    }
    return shape;
  }
  IParamValue* Param(int index) { return plug->ParameterAt(index); }
  uint32_t PaintedAt(IControl* control, int x, int y) {
    // Drawing is clipped to this area, so it is opened to the whole editor before a paint that no
    // window asked for.
    editor->drawArea = IBounds(0, 0, kWidth, kHeight);
    // Clearing to opaque black removes what earlier paints left. The bitmap then keeps this one
    // control's picture, so a test may go on reading it with DrawnAt() after the call.
    editor->DrawBitmap()->Clear(0xff000000);
    control->Paint(editor);
    return DrawnAt(x, y);
  }

  VectorShapeTable table;
};

// A drag adds its distance divided by the field's height to the accumulator, and the sum is turned
// into a plain value that is rounded to the step. While rounding gives the old value the sum is
// kept, so slow drags add up, and a step taken empties it. The three numbers after the shape are
// the normal, fine and coarse steps.
TEST_F(VectorControlTest, SteppedFieldCollectsDragsUntilAStep) {
  Param(kCtlAmount)->DefineDouble("Amount", 50.0, 0.0, 100.0, 0.01);
  auto* field =
      Add(new IParameterButton_SVG1Stepped(plug, IBounds(10, 10, 30, 50), kCtlAmount, Shape(0, 1), 1.0, 0.1, 10.0));
  EXPECT_FALSE(field->valueEntryDisabled);
  EXPECT_EQ(field->entryLengthLimit, 8);
  field->value = 0.5;
  // The field is 40 high, so 10 pixels up collect 10 / 40 = 0.25. Over a range of 100 divided by
  // 80 that is 0.3125, too little to leave 50.
  field->HandleDrag(0, 0, 0, -10, kNone);
  EXPECT_EQ(field->value, 0.5) << "50.31 rounds to 50";
  EXPECT_DOUBLE_EQ(field->stepping.accumulator, 0.25);
  // Another 30 / 40 brings the sum to 1.0, which is worth 1.25 and gives 51.25. Without the 0.25
  // kept from the first drag it would be 50.94.
  field->HandleDrag(0, 0, 0, -30, kNone);
  EXPECT_DOUBLE_EQ(field->value, Param(kCtlAmount)->PlainToNormalized(51.0)) << "50 + 100 / 80 rounds to 51";
  EXPECT_EQ(field->stepping.accumulator, 0.0);
  EXPECT_DOUBLE_EQ(Param(kCtlAmount)->value, 51.0);

  // A press without keys is a drag over no distance: only what was collected counts.
  field->stepping.accumulator = 0.2;
  field->HandlePress(0, 0, kLeft);
  EXPECT_DOUBLE_EQ(Param(kCtlAmount)->value, 51.0) << "51.25 is still 51";
  EXPECT_DOUBLE_EQ(field->stepping.accumulator, 0.2);
  // A second press with the same sum shows that pressing neither adds to the accumulator nor
  // empties it.
  field->HandlePress(0, 0, kLeft);
  field->stepping.accumulator = 0.5;
  field->HandlePress(0, 0, kLeft);
  EXPECT_DOUBLE_EQ(Param(kCtlAmount)->value, 52.0) << "51.625 is the next step";

  // Coarse: (-1 + 0) / (4 x 0.5) of the range down, in steps of 10.
  field->HandleDrag(0, 0, 0, 40, kCtrl);
  EXPECT_DOUBLE_EQ(Param(kCtlAmount)->value, 0.0);
}

// A wheel turn first rounds the plain value to the step chosen by the keys, then adds delta steps
// and holds the result in the range.
TEST_F(VectorControlTest, SteppedFieldWheelSnapsFirst) {
  Param(kCtlAmount)->DefineDouble("Amount", 0.0, 0.0, 10.0, 0.01);
  auto* field =
      Add(new IParameterButton_SVG1Stepped(plug, IBounds(10, 10, 60, 30), kCtlAmount, Shape(0, 1), 1.0, 0.1, 5.0));
  std::vector<bool> held;
  // Samples the editor's flag at the moment a change arrives, because by the time HandleWheel()
  // returns it is already false again.
  plug->onChange = [&](int) { held.push_back(editor->mouseDown); };
  // Shift takes the fine step: 0.94 snaps to 0.9 and becomes 1.0. Ctrl takes the coarse one: 7
  // snaps to 5 and becomes 10. Without keys 3.6 snaps to 4 and two steps down give 2, while 9 + 5
  // is cut to 10 and 0 - 1 to 0.
  const struct {
    double plain;
    IMouseKeys keys;
    int delta;
    double expected;
  } cases[] = {{0.94, kShift, 1, 1.0}, {3.4, kNone, 1, 4.0},  {3.6, kNone, -2, 2.0},
               {7.0, kCtrl, 1, 10.0},  {9.0, kNone, 5, 10.0}, {0.2, kNone, -1, 0.0}};
  for (const auto& c : cases) {
    // Set on the field and not on the parameter, since the field's wheel counts from its own
    // value.
    field->value = Param(kCtlAmount)->PlainToNormalized(c.plain);
    field->HandleWheel(0, 0, c.keys, c.delta);
    EXPECT_NEAR(Param(kCtlAmount)->NormalizedToPlain(field->value), c.expected, 1e-9) << c.plain;
  }
  // The loop below would pass on an empty list, so at least one change must have been seen.
  ASSERT_FALSE(held.empty());
  for (bool h : held) EXPECT_TRUE(h) << "changed with the mouse down";
  EXPECT_FALSE(editor->mouseDown);
}

TEST_F(VectorControlTest, PlainFieldDragsAndWheelsInNormalisedUnits) {
  auto* field = Add(new IParameterButton_SVG1(plug, IBounds(10, 10, 60, 30), kCtlGain, Shape(0, 1)));
  // The field is 20 high and a full height is worth a quarter of the range: 8 / 20 / 4 = 0.1.
  // Shift makes that ten times finer and ctrl twice as coarse. Upward drags have a negative dy and
  // raise the value.
  const struct {
    IMouseKeys keys;
    int dy;
    double change;
  } drags[] = {{kNone, -8, 0.1}, {kShift, -8, 0.01}, {kCtrl, -8, 0.2}, {kNone, 4, -0.05}};
  for (const auto& d : drags) {
    // Set again in every round, so that each change is measured from 0.5 and none carries over.
    field->value = 0.5;
    field->HandleDrag(0, 0, 0, d.dy, d.keys);
    EXPECT_NEAR(field->value - 0.5, d.change, 1e-12);
  }
  // One notch is a fixed part of the range, whatever the field's height and without the snapping
  // of the stepped field.
  const struct {
    IMouseKeys keys;
    double change;
  } wheels[] = {{kNone, 0.01}, {kShift, 0.001}, {kCtrl, 0.05}};
  for (const auto& w : wheels) {
    field->value = 0.5;
    field->HandleWheel(0, 0, w.keys, 1);
    EXPECT_NEAR(field->value - 0.5, w.change, 1e-12);
  }
  field->value = 0.99;
  field->HandleWheel(0, 0, kCtrl, 1);
  EXPECT_EQ(field->value, 1.0) << "held in the range";
}

TEST_F(VectorControlTest, FieldsResetWithAltAndOpenEntryOnlyWhenBound) {
  auto* field = Add(new IParameterButton_SVG1(plug, IBounds(10, 10, 60, 30), kCtlGain, Shape(0, 1)));
  field->value = 0.9;
  field->HandlePress(0, 0, kAlt);
  EXPECT_DOUBLE_EQ(field->value, 0.5) << "the default of -12..12 at 0";
  // A negative default marks a control without one; it lies outside the normalised range, so it
  // cannot be a real value.
  field->defaultValue = -1.0;
  field->value = 0.9;
  field->HandlePress(0, 0, kAlt);
  EXPECT_EQ(field->value, 0.9) << "alt without a default does nothing";

  // Parameter index -1 leaves the field unbound, so a double click has nothing to edit.
  auto* unbound = Add(new IParameterButton_SVG1(plug, IBounds(10, 40, 60, 60), -1, Shape(1, 1)));
  unbound->HandleDoubleClick(20, 50, kLeft);
  auto* disabled = Add(new IParameterButton_SVG1(plug, IBounds(10, 70, 60, 90), kCtlGain, Shape(2, 1)));
  // The flag has to stop both ways into value entry, the double click and the right press.
  disabled->valueEntryDisabled = true;
  disabled->HandleDoubleClick(20, 80, kLeft);
  disabled->HandlePress(20, 80, kRight);
  EXPECT_TRUE(Backend().MenusShown().empty());
  EXPECT_EQ(editor->CapturedIndex(), -1);

  // A bound field opens the menu of a parameter with value texts.
  auto* mode = Add(new IParameterButton_SVG1(plug, IBounds(100, 10, 160, 30), kCtlMode, Shape(3, 1)));
  // The answer is set before the double click because the menu asks for it while it opens. "High"
  // is entry 3, counted from 0.
  Backend().AnswerMenu("High");
  mode->HandleDoubleClick(110, 20, kLeft);
  ASSERT_EQ(Backend().MenusShown().size(), 1u);
  EXPECT_DOUBLE_EQ(Param(kCtlMode)->value, 3.0);
}

// The field is 21 high and the text 12, so centring leaves (21 - 12) / 2 = 4 rows above it and the
// text box is rows 14 to 25.
TEST_F(VectorControlTest, FieldPaintsItsShapeAndTheValueText) {
  auto* field = Add(new IParameterButton_SVG1(plug, IBounds(10, 10, 110, 31), kCtlMode, Shape(0, 1)));
  editor->ReceiveParameterValue(kCtlMode, 2.0, false);
  const uint32_t face = StateColour(0);
  EXPECT_EQ(PaintedAt(field, 12, 12), face);
  // The text lies in the box of the reference element, from top + 4 to top + 16.
  bool textInBox = false, textOutside = false;
  for (int y = 10; y < 31; ++y)
    for (int x = 10; x < 110; ++x) {
      // Any departure from the face colour counts as text, blended glyph edges included. The
      // bitmap still holds the paint made by PaintedAt() above.
      const bool text = DrawnAt(x, y) != face;
      if (text && (y < 14 || y >= 26 + 3)) textOutside = true;  // a descender may reach below
      if (text && y >= 14 && y < 26) textInBox = true;
    }
  // Both flags are needed, because a field that drew no text at all would also leave nothing
  // outside the box.
  EXPECT_TRUE(textInBox);
  EXPECT_FALSE(textOutside);
  EXPECT_EQ(field->textStyle.size, 12) << "drawn in the reference element's style";
}

TEST_F(VectorControlTest, EnteredValuesReachThePluginOnlyWhenChanged) {
  auto* field = Add(new IParameterButton_SVG1(plug, IBounds(10, 10, 60, 30), kCtlGain, Shape(0, 1)));
  // Written straight to the member, so the entry of 0.25 below meets an equal value and must send
  // nothing. Sends are counted from here, whatever went out earlier.
  field->value = 0.25;
  const size_t sent = plug->SentValues(kCtlGain).size();
  field->EnterValue(0.25);
  EXPECT_EQ(plug->SentValues(kCtlGain).size(), sent);
  field->needsRedraw = false;
  field->EnterValue(0.75);
  EXPECT_EQ(plug->SentValues(kCtlGain).size(), sent + 1);
  EXPECT_TRUE(field->needsRedraw);
  EXPECT_DOUBLE_EQ(Param(kCtlGain)->GetNormalized(), 0.75);
}

TEST_F(VectorControlTest, TextControlRedrawsOnlyForANewText) {
  // The shape serves this control as a source of text style only; its two faces must not appear.
  auto* label = Add(new ITextControl_SVG1(plug, IBounds(10, 10, 110, 31), Shape(0, 2), "Level"));
  EXPECT_EQ(label->paramIndex, -1);
  EXPECT_NE(PaintedAt(label, 12, 12), StateColour(0)) << "only the text, never the shape";
  // Lowered by hand so that a raised flag can come only from the calls that follow.
  label->needsRedraw = false;
  label->SetTextIfChanged("Level");
  EXPECT_FALSE(label->needsRedraw);
  label->SetText("Peak");
  EXPECT_TRUE(label->needsRedraw);
  EXPECT_STREQ(label->text.Get(), "Peak");
  label->SetTextIfChanged("");
  EXPECT_EQ(PaintedAt(label, 12, 12), 0xff000000u) << "an empty text draws nothing";
}

TEST_F(VectorControlTest, ClickControlsSendTheirCodes) {
  auto* area = Add(new IControlClick(plug, IBounds(10, 10, 30, 30), kFirstCode + 1));
  auto* button = Add(new IBitmapControlClickNew_SVG1(plug, IBounds(40, 10, 60, 30), kFirstCode + 2, Shape(0, 2)));
  // Code -1 means that nothing is sent and a null shape that nothing is drawn. The exact list of
  // codes further down shows that its click added none.
  auto* silent = Add(new IBitmapControlClickNew_SVG1(plug, IBounds(70, 10, 90, 30), -1, nullptr));
  Click(20, 20);
  EXPECT_EQ(PaintedAt(area, 20, 20), 0xff000000u) << "nothing drawn";
  button->HandlePress(50, 20, kLeft);
  EXPECT_EQ(button->value, 1.0);
  EXPECT_EQ(PaintedAt(button, 50, 20), StateColour(1)) << "the pressed look while held";
  button->HandleRelease(50, 20, kLeft);
  EXPECT_EQ(button->value, 0.0);
  EXPECT_EQ(PaintedAt(button, 50, 20), StateColour(0));
  Click(80, 20);
  EXPECT_TRUE(silent->Paint(editor)) << "no shape: nothing drawn, no failure";
  EXPECT_EQ(plug->Codes(), (std::vector<int>{kFirstCode + 1, kFirstCode + 2}));

  auto* image = Add(new IBitmapControlClick(plug, 100, 10, kFirstCode + 3, Image(kImgStrip2, 2)));
  image->HandlePress(105, 15, kLeft);
  EXPECT_EQ(image->value, 1.0);
  image->HandleRelease(105, 15, kLeft);
  EXPECT_EQ(image->value, 0.0);
  EXPECT_EQ(plug->Codes().back(), kFirstCode + 3);
}

// A press adds 1 / (states - 1) and starts again at 0 after the last state. Three states give 0.5,
// 1.0, 0.0 and 0.5. With one state that division has no result, so such a switch flips between 0
// and 1.
TEST_F(VectorControlTest, SwitchesStepThroughTheirStates) {
  auto* three = Add(new ISwitchControl_SVG1(plug, IBounds(10, 10, 30, 30), kCtlAmount, Shape(0, 3)));
  auto* two = Add(new ISwitchControl_SVG1(plug, IBounds(40, 10, 60, 30), kCtlSwitch, Shape(1, 1)));
  three->value = 0.0;
  std::vector<double> seen;
  for (int i = 0; i < 4; ++i) {
    three->HandlePress(20, 20, kLeft);
    seen.push_back(three->value);
  }
  EXPECT_EQ(seen, (std::vector<double>{0.5, 1.0, 0.0, 0.5}));
  EXPECT_DOUBLE_EQ(Param(kCtlAmount)->GetNormalized(), 0.5);
  EXPECT_EQ(PaintedAt(three, 20, 20), StateColour(1));
  two->HandlePress(50, 20, kLeft);
  EXPECT_EQ(two->value, 1.0) << "one state: toggles";
  two->HandlePress(50, 20, kLeft);
  EXPECT_EQ(two->value, 0.0);

  auto* layout = Add(new ISwitchControl_Layout(plug, 100, 10, kCtlMode, Image(kImgStrip4, 4)));
  layout->value = 0.0;
  layout->HandlePress(105, 15, kLeft);
  EXPECT_NEAR(layout->value, 1.0 / 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(Param(kCtlMode)->value, 1.0);
  // One press must reach the plugin once, with no second report of the same change.
  EXPECT_EQ(plug->SentValues(kCtlMode).size(), 1u);

  auto* indicator = Add(new IBitmapControl_SVG1(plug, IBounds(10, 40, 30, 60), Shape(2, 3)));
  indicator->value = 1.0;
  EXPECT_EQ(PaintedAt(indicator, 20, 50), StateColour(2));
  // This control has no parameter and only shows its value, so a press leaves it alone.
  indicator->HandlePress(20, 50, kLeft);
  EXPECT_EQ(indicator->value, 1.0);
}

// Buttons are the whole part of width / 7 wide: 100 / 7 gives 14. Seven of them end at 98, and the
// last two columns belong to none.
TEST_F(VectorControlTest, RadioGroupLaysOutSevenButtons) {
  VectorShape* shapes[IRadioButtonsControl7_SVG1::kButtons];
  for (int i = 0; i < IRadioButtonsControl7_SVG1::kButtons; ++i) shapes[i] = Shape(i, 2, false);
  auto* group = Add(new IRadioButtonsControl7_SVG1(plug, IBounds(0, 100, 100, 120), shapes, kCtlAmount));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(group->buttons[i], IBounds(14 * i, 100, 14 * i + 14, 120)) << i;
  group->value = 0.5;
  group->HandlePress(99, 110, kLeft);
  EXPECT_EQ(group->value, 0.5) << "beyond the last button";
  // Column 30 lies in button 2, which covers 28 to 41, and button i stands for i / 6.
  group->HandlePress(30, 110, kLeft);
  EXPECT_DOUBLE_EQ(group->value, 2.0 / 6.0);
  EXPECT_DOUBLE_EQ(Param(kCtlAmount)->GetNormalized(), 2.0 / 6.0);
  // Called for the painting alone; the pixels that matter are read on the next lines. Button 2
  // shows its second state and button 1 its first.
  PaintedAt(group, 0, 0);
  EXPECT_EQ(DrawnAt(30, 110), StateColour(1));
  EXPECT_EQ(DrawnAt(16, 110), StateColour(0));

  auto* wide = Add(new IRadioButtonsControl7_SVG1(plug, IBounds(0, 130, 200, 150), shapes));
  EXPECT_EQ(wide->paramIndex, 9);
  // 200 / 7 = 28.57: buttons of 28 with gaps of trunc(4 / 6) = 0.
  EXPECT_EQ(wide->buttons[6], IBounds(168, 130, 196, 150));
  // Doubling the width makes the first group 200 wide, so its buttons must be laid out again at
  // 200 / 7 = 28.
  editor->ApplyScale(kWidth, kHeight, 2.0, 1.0);
  EXPECT_EQ(group->drawBounds, IBounds(0, 100, 200, 120));
  EXPECT_EQ(group->buttons[1], IBounds(28, 100, 56, 120));
}

TEST_F(VectorControlTest, TooltipsKeepSeventyNineCharacters) {
  auto* area = Add(new IControlClick(plug, IBounds(10, 10, 30, 30), kFirstCode));
  const std::string hundred(100, 'x');
  area->SetTooltipText(hundred.c_str());
  EXPECT_EQ(std::string(area->TooltipText()), hundred.substr(0, 79));
  // Null is accepted and clears the earlier text.
  area->SetTooltipText(nullptr);
  EXPECT_STREQ(area->TooltipText(), "");
}

}  // namespace
