// The drag and wheel arithmetic of the two knob bases, and the text controls.
#include <vector>

#include "framework/graphics/controls/IKnobControl.h"
#include "framework/graphics/controls/IKnobControlExt.h"
#include "framework/graphics/controls/ITextControl.h"
#include "framework/graphics/controls/ITextControlClick.h"
#include "framework/graphics/controls/ITextControlExt.h"
#include "framework/graphics/core/SkinFrames.h"
#include "framework/graphics/tests/ControlFixture.h"

namespace {

// Checks how far drags and wheel notches move a knob's value, and how text controls paint, rescale
// and report clicks. Knob gives either base a Paint that draws nothing, so the arithmetic can be
// tested by calling the handlers directly. One test instead sends real mouse events through the
// window, to see the drag arrive at the host as a single edit. The table-driven knob tests reset
// the value to 0.5 for each case, so cases do not affect one another.
template <class Base>
class Knob : public Base {
 public:
  using Base::Base;
  bool Paint(IGraphics*) override { return true; }
};

// Direction 0 takes the vertical movement and 1 the horizontal. The change is the expected
// difference in the normalized value, not the final value.
struct KnobCase {
  bool ext;
  int direction;
  int dx, dy;
  IMouseKeys keys;
  double change;
};

const IMouseKeys kNone, kShift(false, false, true, false, false), kCtrl(false, false, false, true, false),
    kBoth(false, false, true, true, false);

class KnobBaseTest : public ControlFixture {};

// The step is distance / size / gearing: 50 / 100 / 4 = 0.125. A fine-adjust key divides it by
// ten, giving 0.0125, and holding shift and ctrl together still divides only once.
TEST_F(KnobBaseTest, DragMovesByDistanceOverSizeAndGearing) {
  // A 100 x 100 knob with gearing 4 starting at 0.5.
  const KnobCase cases[] = {
      {true, 0, 0, 50, kNone, -0.125},    {true, 0, 0, 50, kCtrl, -0.0125}, {true, 0, 0, -50, kNone, 0.125},
      {true, 0, 0, 50, kShift, -0.125},   // shift does not gear the extended knob
      {true, 1, 50, 0, kNone, -0.125},    // right lowers it too
      {true, 1, 50, 0, kCtrl, -0.0125},   {false, 0, 0, 50, kNone, -0.125}, {false, 0, 0, 50, kShift, -0.0125},
      {false, 0, 0, 50, kCtrl, -0.0125},  {false, 1, 50, 0, kNone, 0.125},  // right raises the plain one
      {false, 1, 50, 0, kBoth, 0.0125},
  };
  for (const KnobCase& c : cases) {
    // The cast gives both branches of the conditional a common type; the two knob classes are
    // unrelated pointers otherwise.
    IControl* knob = c.ext ? static_cast<IControl*>(new Knob<IKnobControlExt>(plug, IBounds(0, 0, 100, 100), kCtlGain,
                                                                             c.direction, 4.0))
                           : new Knob<IKnobControl>(plug, IBounds(0, 0, 100, 100), kCtlGain, c.direction, 4.0);
    knob->value = 0.5;
    knob->HandleDrag(0, 0, c.dx, c.dy, c.keys);
    EXPECT_NEAR(knob->value - 0.5, c.change, 1e-12) << c.ext << " " << c.direction << " " << c.dx << " " << c.dy;
    // The drag must also reach the parameter, not just the control's own value.
    EXPECT_NEAR(plug->ParameterAt(kCtlGain)->GetNormalized(), knob->value, 1e-3);
    // These knobs are not handed to the editor with Add, so the loop has to free them.
    delete knob;
  }
}

TEST_F(KnobBaseTest, WheelNotchesAndClamping) {
  // A notch is worth 0.01, or 0.001 with ctrl; three notches down give -0.03. As with dragging,
  // shift is a fine-adjust key for the plain knob only.
  const struct {
    bool ext;
    IMouseKeys keys;
    int delta;
    double change;
  } cases[] = {
      {true, kNone, 1, 0.01},   {true, kCtrl, 1, 0.001},   {true, kShift, 1, 0.01}, {true, kNone, -3, -0.03},
      {false, kNone, 1, 0.01},  {false, kShift, 1, 0.001}, {false, kCtrl, 1, 0.001}, {false, kNone, -2, -0.02},
  };
  for (const auto& c : cases) {
    IControl* knob = c.ext ? static_cast<IControl*>(new Knob<IKnobControlExt>(plug, IBounds(0, 0, 40, 40), kCtlGain))
                           : new Knob<IKnobControl>(plug, IBounds(0, 0, 40, 40), kCtlGain);
    knob->value = 0.5;
    knob->HandleWheel(0, 0, c.keys, c.delta);
    EXPECT_NEAR(knob->value - 0.5, c.change, 1e-12) << c.ext << " " << c.delta;
    // 0.995 + 0.01 would be 1.005, so the exact comparison with 1.0 shows the clamp.
    knob->value = 0.995;
    knob->HandleWheel(0, 0, kNone, 1);
    EXPECT_EQ(knob->value, 1.0);  // held in 0..1
    delete knob;
  }
}

TEST_F(KnobBaseTest, InjectedDragReachesThePlugInAsOneEdit) {
  // The value is taken from the parameter first, since the drag moves on from the knob's current
  // value.
  Add(new Knob<IKnobControlExt>(plug, IBounds(10, 10, 110, 110), kCtlGain))->SyncFromParameter();
  platform::InjectButton(*window, platform::MouseButton::Left, true, 50, 50);
  platform::InjectMouseMove(*window, 50, 100);
  platform::InjectButton(*window, platform::MouseButton::Left, false, 50, 100);
  // Moving 50 pixels down a 100 pixel knob from 0.5 with gearing 4 gives 0.5 - 0.125 = 0.375.
  EXPECT_NEAR(plug->ParameterAt(kCtlGain)->GetNormalized(), 0.375, 1e-9);
  EXPECT_EQ(plug->CallsOf(HostCallKind::BeginEdit).size(), 1u);
  EXPECT_EQ(plug->CallsOf(HostCallKind::EndEdit).size(), 1u);
}

class TextControlTest : public ControlFixture {};

TEST_F(TextControlTest, TextsPaintOnlyWhenNotEmpty) {
  IFontStyle style(12, nullptr, "DejaVu Sans");
  style.colour = IArgbColour(255, 255, 255, 255);
  auto* plain = Add(new ITextControl(plug, IBounds(10, 10, 110, 30), style, ""));
  auto* ext = Add(new ITextControlExt(plug, IBounds(10, 40, 110, 60), style, nullptr));
  EXPECT_FALSE(plain->resizable);
  EXPECT_TRUE(ext->resizable);
  EXPECT_EQ(plain->paramIndex, -1);
  PaintAll();
  // Sampled while both texts are empty, so a point inside the first text box still shows bare
  // background.
  const uint32_t background = DrawnAt(20, 20);
  // Counts the pixels that differ from the background in a band 100 wide and 20 high, the size of
  // each text box.
  auto inked = [&](int top) {
    int count = 0;
    for (int y = top; y < top + 20; ++y)
      for (int x = 10; x < 110; ++x) count += DrawnAt(x, y) != background;
    return count;
  };
  // Paint returns true even when there is no text to draw.
  EXPECT_TRUE(plain->Paint(editor));
  // Neither count can be negative, so a zero sum means both boxes are blank.
  EXPECT_EQ(inked(10) + inked(40), 0);
  plain->SetText("Label");
  ext->SetText("Label");
  EXPECT_STREQ(plain->text.Get(), "Label");
  EXPECT_TRUE(plain->NeedsRedraw());
  PaintAll();
  EXPECT_GT(inked(10), 0);
  EXPECT_GT(inked(40), 0);
}

TEST_F(TextControlTest, StyleRescaleTruncatesTheSize) {
  IFontStyle style(12);
  auto* ext = Add(new ITextControlExt(plug, IBounds(0, 0, 50, 20), style, "x"));
  auto* plain = Add(new ITextControl(plug, IBounds(0, 30, 50, 50), style, "x"));
  const struct {
    double scale;
    int size;
  } cases[] = {{1.25, 15}, {1.3, 15}, {2.0, 24}, {1.0, 12}};
  // Every size is worked out from unscaledStyle, not from the previous result, so rounding does
  // not build up: 12 * 1.3 = 15.6 is cut to 15, and scale 1.0 brings back exactly 12.
  for (const auto& c : cases) {
    editor->ApplyScale(100, 100, c.scale, c.scale);
    EXPECT_EQ(ext->textStyle.size, c.size) << c.scale;
    EXPECT_EQ(ext->textStyle.font, nullptr);
    EXPECT_EQ(ext->unscaledStyle.size, 12);
    EXPECT_EQ(plain->textStyle.size, 12);  // the plain one keeps its style and place
    EXPECT_EQ(plain->drawBounds, IBounds(0, 30, 50, 50));
  }
  // The loop ended at scale 1.0, so the bounds are checked at 2.0, where 50 x 20 becomes 100 x 40.
  editor->ApplyScale(100, 100, 2.0, 2.0);
  EXPECT_EQ(ext->drawBounds, IBounds(0, 0, 100, 40));
}

TEST_F(TextControlTest, ClickableTextReportsAnyCodeAndGreysAtHalfAlpha) {
  IFontStyle style(12);
  style.colour = IArgbColour(255, 10, 20, 30);
  // A negative code is reported here like any other, unlike the -1 of the invisible click area.
  Add(new ITextControlClick(plug, IBounds(10, 10, 60, 30), style, "Open", -3));
  Add(new ITextControlClick(plug, IBounds(70, 10, 120, 30), style, "Save", kFirstCode));
  Click(20, 20);
  Click(80, 20);
  EXPECT_EQ(plug->changes, (std::vector<int>{-3, kFirstCode}));
  // Half of 255 is 127.5, cut to 127; red, green and blue stay as they were.
  EXPECT_EQ(GreyedFontStyle(style, true).colour, IArgbColour(127, 10, 20, 30));
  EXPECT_EQ(GreyedFontStyle(style, false).colour, style.colour);
}

}  // namespace
