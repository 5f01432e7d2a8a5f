// Filmstrip knobs with and without value read-outs: drag, stepped drag and wheel arithmetic per
// class, the read-out's rectangles and when it shows, presses, double clicks and rescaling.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/core/IParamValue.h"
#include "framework/graphics/controls/IKnobMultiControl.h"
#include "framework/graphics/controls/IKnobMultiControlTextStepped.h"
#include "framework/graphics/controls/IKnobMultiControlText_Mod.h"
#include "framework/graphics/controls/IKnobMultiControlText_ModStepped.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/ValueReadout.h"
#include "framework/graphics/core/SkinFrames.h"
#include "framework/graphics/tests/ControlFixture.h"

namespace {

const IMouseKeys kNone, kShift(false, false, true, false, false), kCtrl(false, false, false, true, false),
    kBoth(false, false, true, true, false);
const IArgbColour kBackground(255, 10, 200, 30);

class KnobTextTest : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    knob = Image(kImgKnob60, 4);  // four frames of 60 x 60
    ASSERT_NE(knob.bitmap, nullptr);
  }
  IParamValue* Gain() const { return plug->ParameterAt(kCtlGain); }  // -12..12 dB
  // A knob of each kind on the gain parameter, 60 x 60 at (20, 30).
  std::unique_ptr<IControl> Make(int kind, int direction, double gearing) {
    switch (kind) {
      case 0:
        return std::make_unique<IKnobMultiControlText_New>(plug, 20, 30, kCtlGain, knob, style, kBackground, true,
                                                           direction, gearing);
      case 1:
        return std::make_unique<IKnobMultiControlText_Mod>(plug, 20, 30, IBounds(20, 30, 80, 90),
                                                           IBounds(20, 90, 80, 104), kCtlGain, knob, style);
      case 2:
        return std::make_unique<IKnobMultiControlTextStepped>(plug, IBounds(20, 30, 80, 90), kCtlGain, knob, style, 32,
                                                              direction, gearing, -1, 1.0, 0.1, 3.0);
      default:
        return std::make_unique<IKnobMultiControl>(plug, 20, 30, kCtlGain, knob, direction, gearing);
    }
  }
  ISkinImage knob;
  IFontStyle style{12};
};

TEST_F(KnobTextTest, DragsMoveByDistanceOverSizeAndGearingPerClass) {
  // Kinds: 0 IKnobMultiControlText_New, 1 IKnobMultiControlText_Mod (gearing 4 of its own),
  // 2 IKnobMultiControlTextStepped dragging continuously, 3 IKnobMultiControl.
  const struct {
    int kind, direction;
    double gearing;
    int dx, dy;
    IMouseKeys keys;
    double start, end;
  } cases[] = {
      {0, 0, 1.0, 0, 60, kNone, 1.0, 0.0},     // down by its own height lowers by 1
      {0, 0, 1.0, 0, 60, kShift, 1.0, 0.9},    // ten times finer
      {0, 0, 1.0, 0, 30, kCtrl, 1.0, 0.0},     // twice as coarse: half the height covers it all
      {0, 0, 1.0, 0, 60, kBoth, 1.0, 0.9},     // shift wins
      {0, 0, 4.0, 0, -30, kNone, 0.5, 0.625},  // up raises
      {0, 1, 1.0, 30, 0, kNone, 0.5, 0.0},     // right lowers a horizontal knob
      {1, 0, 4.0, 0, -30, kNone, 0.5, 0.625},
      {1, 0, 4.0, 0, 60, kCtrl, 1.0, 0.5},
      {2, 0, 4.0, 0, 30, kShift, 0.5, 0.4875},
      {2, 1, 4.0, 30, 0, kNone, 0.5, 0.375},
      {3, 0, 4.0, 0, 30, kNone, 0.5, 0.375},   // IKnobControl: control is finer there
      {3, 1, 4.0, 30, 0, kNone, 0.5, 0.625},   // and right raises
  };
  for (const auto& c : cases) {
    std::unique_ptr<IControl> control = Make(c.kind, c.direction, c.gearing);
    if (c.kind == 1) static_cast<IKnobMultiControlText_Mod*>(control.get())->direction = c.direction;
    control->value = c.start;
    control->HandleDrag(0, 0, c.dx, c.dy, c.keys);
    EXPECT_NEAR(control->value, c.end, 1e-12) << c.kind << " " << c.direction << " " << c.dx << " " << c.dy;
  }
  // A horizontal _Mod knob rises going right, as the stepped ones do.
  IKnobMultiControlText_Mod mod(plug, 20, 30, IBounds(20, 30, 80, 90), IBounds(), kCtlGain, knob, style);
  mod.direction = 1;
  mod.value = 0.5;
  mod.HandleDrag(0, 0, 30, 0, kNone);
  EXPECT_NEAR(mod.value, 0.625, 1e-12);
}

// A knob sharing the filmstrip knob with a read-out strip below its image.
class KnobWithStrip : public IKnobMultiControl {
 public:
  KnobWithStrip(IFxBase* plug, const IBounds& bounds, int paramIndex, const ISkinImage& image)
      : IKnobMultiControl(plug, bounds, paramIndex, image, 0, 4.0) {}
};

TEST_F(KnobTextTest, FilmstripKnobModifiersMakeDragAndWheelTenTimesFinerNeverCoarser) {
  // The 60 x 60 knob with gearing 4 from 0.5: 30 pixels are an eighth of the range.
  const struct {
    int direction, dx, dy, wheel;
    IMouseKeys keys;
    double change;
  } cases[] = {
      {0, 0, -30, 0, kNone, 0.125},  {0, 0, -30, 0, kShift, 0.0125}, {0, 0, -30, 0, kCtrl, 0.0125},
      {0, 0, 30, 0, kBoth, -0.0125}, {1, 30, 0, 0, kNone, 0.125},    {1, -30, 0, 0, kCtrl, -0.0125},
      {1, 0, 30, 0, kNone, 0.0},     // a horizontal knob ignores vertical movement
      {0, 0, 0, 1, kNone, 0.01},     {0, 0, 0, 1, kShift, 0.001},    {0, 0, 0, -3, kCtrl, -0.003},
      {1, 0, 0, 2, kBoth, 0.002},
  };
  for (const auto& c : cases) {
    Gain()->StoreValue(Gain()->NormalizedToPlain(0.0));
    IKnobMultiControl control(plug, 20, 30, kCtlGain, knob, c.direction, 4.0);
    control.value = 0.5;
    if (c.wheel)
      control.HandleWheel(0, 0, c.keys, c.wheel);
    else
      control.HandleDrag(0, 0, c.dx, c.dy, c.keys);
    EXPECT_NEAR(control.value - 0.5, c.change, 1e-12) << c.direction << " " << c.dx << " " << c.dy << " " << c.wheel;
    EXPECT_NEAR(plug->ParameterAt(kCtlGain)->GetNormalized(), control.value, 1e-9);  // sent on
  }
  IKnobMultiControl top(plug, 20, 30, kCtlGain, knob);
  top.value = 0.99;
  top.HandleDrag(0, 0, 0, -60, kNone);
  EXPECT_EQ(top.value, 1.0);
  top.HandleWheel(0, 0, kNone, -200);
  EXPECT_EQ(top.value, 0.0);
}

TEST_F(KnobTextTest, FilmstripKnobCoversOneFrameInEditorUnits) {
  const struct {
    int id, frames;
    bool horizontal;
    double scale;
    IBounds bounds;
  } cases[] = {
      {kImgKnob60, 4, false, 1.0, IBounds(5, 6, 65, 66)},   // 60 x 240 stacked
      {kImgStrip4h, 4, true, 1.0, IBounds(5, 6, 15, 16)},   // 40 x 10 side by side
      {kImgKnob60, 4, false, 2.0, IBounds(5, 6, 35, 36)},   // drawn at twice the editor's resolution
      {kImgStrip1, 1, false, 1.0, IBounds(5, 6, 15, 16)},
  };
  for (const auto& c : cases) {
    ISkinImage image = Image(c.id, c.frames, c.horizontal);
    image.scaleX = image.scaleY = c.scale;
    IKnobMultiControl control(plug, 5, 6, kCtlGain, image, 0, 4.0);
    EXPECT_EQ(control.drawBounds, c.bounds) << c.id << " " << c.scale;
    EXPECT_EQ(control.imageBounds, c.bounds);
    EXPECT_EQ(control.blend.weight, 1.0f);
  }
  // Sharing the knob, a wider control keeps its image at the top left and drags over its bounds.
  KnobWithStrip strip(plug, IBounds(10, 10, 30, 40), kCtlGain, Image(kImgStrip4, 4));
  EXPECT_EQ(strip.imageBounds, IBounds(10, 10, 20, 20));
  strip.value = 0.5;
  strip.HandleDrag(0, 0, 0, -15, kNone);
  EXPECT_NEAR(strip.value, 0.625, 1e-12);  // 15 of 30 pixels, gearing 4
}

TEST_F(KnobTextTest, SteppedDragCollectsSlowMovementUntilAStepBoundary) {
  // Step 1 dB of a 24 dB range over a 60-pixel drag length with gearing 1: the candidate moves
  // by pixels / 60 / 2 of the range, so the next grid point's half-way mark lies 2.5 pixels on.
  IKnobMultiControlText_Stepped stepped(plug, 20, 30, kCtlGain, knob, style, kBackground, true, 0, 1.0, -1, 1.0, 0.1,
                                        3.0);
  stepped.value = Gain()->PlainToNormalized(2.0);
  std::vector<double> plains;
  for (int i = 0; i < 6; ++i) {
    stepped.HandleDrag(0, 0, 0, -1, kNone);
    plains.push_back(Gain()->NormalizedToPlain(stepped.value));
  }
  const std::vector<double> expected{2.0, 2.0, 3.0, 3.0, 3.0, 4.0};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(plains[i], expected[i], 1e-9) << i;
  EXPECT_EQ(stepped.stepping.accumulator, 0.0);  // it restarts after each step

  // Horizontal, right raises; a given drag length replaces the knob's size.
  IKnobMultiControlText_ModStepped modStepped(plug, 20, 30, IBounds(20, 30, 80, 90), IBounds(), kCtlGain, knob, style,
                                              1, 1.0, 12, 1.0, 0.1, 3.0);
  modStepped.value = Gain()->PlainToNormalized(0.0);
  modStepped.HandleDrag(0, 0, 1, 0, kNone);  // 1/12/2 x 24 = 1 dB: past the half-way mark
  EXPECT_NEAR(Gain()->NormalizedToPlain(modStepped.value), 1.0, 1e-9);

  // Without a positive step, or a size to drag over, the value stays and stays a number.
  stepped.stepping.normalStep = 0.0;
  stepped.value = 0.5;
  stepped.HandleDrag(0, 0, 0, -40, kNone);
  EXPECT_EQ(stepped.value, 0.5);
  IKnobMultiControlTextStepped flat(plug, IBounds(20, 30, 20, 30), kCtlGain, knob, style, 0, 0, 4.0, -1, 1.0, 0.1, 3.0,
                                    true);
  flat.value = 0.5;
  flat.HandleDrag(0, 0, 0, -40, kNone);
  EXPECT_EQ(flat.value, 0.5);
}

TEST_F(KnobTextTest, WheelNotchesPlainAndStepped) {
  const struct {
    int kind;  // 0 _New, 1 _Mod, 2 TextStepped, 4 _Stepped
    IMouseKeys keys;
    int delta;
    double startPlain, endPlain;
  } cases[] = {
      {0, kNone, 1, 0.0, 0.24},     // 0.01 of 24 dB
      {0, kShift, 1, 0.0, 0.024},   // 0.001
      {0, kCtrl, -2, 0.0, -2.4},    // 0.05
      {1, kBoth, 1, 0.0, 0.024},    // shift wins
      {4, kNone, 1, 2.4, 3.0},      // snapped to the step, then one step: 3, not 3.4
      {4, kShift, 1, 2.4, 2.5},
      {2, kCtrl, 1, 2.4, 6.0},      // 2.4 snaps to 3 on a grid of 3, then one step
      {2, kNone, -1, 2.5, 2.0},     // half-way goes up, then down one
      {4, kNone, 30, 2.4, 12.0},    // held in the range
  };
  for (const auto& c : cases) {
    std::unique_ptr<IControl> control;
    if (c.kind == 4)
      control = std::make_unique<IKnobMultiControlText_Stepped>(plug, 20, 30, kCtlGain, knob, style, kBackground, 4.0,
                                                                1.0, 0.1, 3.0);
    else
      control = Make(c.kind, 0, 4.0);
    control->value = Gain()->PlainToNormalized(c.startPlain);
    control->HandleWheel(0, 0, c.keys, c.delta);
    EXPECT_NEAR(Gain()->NormalizedToPlain(control->value), c.endPlain, 1e-9) << c.kind << " " << c.delta;
  }
}

TEST_F(KnobTextTest, WheelStepsReachThePlugInWithTheMouseHeldExceptOnTheModKnob) {
  std::vector<bool> heldDuringChange;
  plug->onChange = [&](int) { heldDuringChange.push_back(editor->mouseDown); };
  auto* knobNew = Add(new IKnobMultiControlText_New(plug, 20, 30, kCtlGain, knob, style, kBackground, true, 0, 4.0));
  auto* stepped = Add(new IKnobMultiControlTextStepped(plug, IBounds(100, 30, 160, 90), kCtlGain, knob, style, 32, 0,
                                                       4.0, -1, 1.0, 0.1, 3.0));
  auto* mod = Add(new IKnobMultiControlText_Mod(plug, 180, 30, IBounds(180, 30, 240, 90), IBounds(), kCtlGain, knob,
                                                style));
  for (IControl* control : {static_cast<IControl*>(knobNew), static_cast<IControl*>(stepped),
                            static_cast<IControl*>(mod)})
    control->HandleWheel(0, 0, kNone, 1);
  EXPECT_EQ(heldDuringChange, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(editor->mouseDown);
}

TEST_F(KnobTextTest, ReadOutRectanglesSitWhereValueEntryOpens) {
  IKnobMultiControlText_New knobNew(plug, 20, 30, kCtlGain, knob, style, kBackground, true, 0, 4.0);
  EXPECT_EQ(knobNew.drawBounds, IBounds(20, 30, 80, 90));
  EXPECT_EQ(knobNew.frameBounds, knobNew.drawBounds);
  EXPECT_EQ(knobNew.textBounds, IBounds(20, 77, 80, 90));  // a strip of font size + 1 at the bottom
  EXPECT_EQ(knobNew.entryBounds, knobNew.textBounds);
  EXPECT_FALSE(knobNew.valueEntryDisabled);
  IKnobMultiControlTextStepped stepped(plug, IBounds(20, 30, 90, 110), kCtlGain, knob, style, 32, 0, 4.0, -1, 1.0, 0.1,
                                       3.0);
  EXPECT_EQ(stepped.frameBounds, IBounds(20, 30, 80, 90));
  EXPECT_EQ(stepped.textBounds, IBounds(20, 62, 90, 74));  // text offset below the top, font size high
  IKnobMultiControl plain(plug, 5, 6, kCtlGain, knob);
  EXPECT_EQ(plain.drawBounds, IBounds(5, 6, 65, 66));
  IKnobMultiControlText_Mod mod(plug, 25, 35, IBounds(20, 30, 90, 110), IBounds(20, 96, 90, 110), kCtlGain, knob,
                                style);
  EXPECT_EQ(mod.frameBounds, IBounds(25, 35, 85, 95));
  EXPECT_EQ(mod.direction, 0);
  EXPECT_EQ(mod.gearing, 4.0);
  EXPECT_FALSE(mod.valueEntryDisabled);
}

TEST_F(KnobTextTest, EachKnobPaintsTheFrameOfItsValue) {
  const ISkinImage four = Image(kImgStrip4, 4), one = Image(kImgStrip1);  // frames of 10 x 10
  ASSERT_NE(four.bitmap, nullptr);
  ASSERT_NE(one.bitmap, nullptr);
  std::vector<IControl*> knobs{
      Add(new IKnobMultiControl(plug, 10, 10, kCtlGain, four)),
      Add(new IKnobMultiControlText_New(plug, 30, 10, kCtlGain, four, style, kBackground, true, 0, 4.0)),
      Add(new IKnobMultiControlText_Mod(plug, 50, 10, IBounds(50, 10, 60, 20), IBounds(), kCtlGain, four, style)),
      Add(new IKnobMultiControlTextStepped(plug, IBounds(70, 10, 80, 20), kCtlGain, four, style, 40, 0, 4.0, -1, 1.0,
                                           0.1, 3.0)),
      Add(new IKnobMultiControl(plug, 90, 10, kCtlGain, one)),
      Add(new KnobWithStrip(plug, IBounds(110, 10, 130, 40), kCtlGain, four)),
  };
  for (const double value : {0.0, 0.16, 0.5, 1.0}) {
    for (IControl* control : knobs) control->value = value;
    PaintAll();
    const int frame = static_cast<int>(3 * value + 0.5) + 1;
    for (int x : {10, 30, 50, 70, 110}) EXPECT_EQ(DrawnAt(x + 5, 15), four.bitmap->Pixel(5, (frame - 1) * 10 + 5)) << x;
    EXPECT_EQ(DrawnAt(95, 15), one.bitmap->Pixel(5, 5));  // one frame is always frame 1
  }
}

TEST_F(KnobTextTest, ReadOutShowsOnlyWhileThePointerIsOver) {
  editor->hoverHandling = true;
  auto* control = Add(new IKnobMultiControlText_New(plug, 20, 30, kCtlGain, knob, style, kBackground, true, 0, 4.0));
  control->value = 0.0;
  const int x = control->textBounds.left + 3, y = control->textBounds.top + 1;
  PaintAll();
  const uint32_t frameOnly = DrawnAt(x, y);
  EXPECT_NE(frameOnly, kBackground.ToRaster());
  platform::InjectMouseMove(*window, 50, 50);
  EXPECT_TRUE(control->hover);
  PaintAll();
  EXPECT_EQ(DrawnAt(x, y), kBackground.ToRaster());
  platform::InjectMouseMove(*window, 150, 150);
  EXPECT_FALSE(control->hover);
  PaintAll();
  EXPECT_EQ(DrawnAt(x, y), frameOnly);
}

TEST_F(KnobTextTest, ReadOutTextsAndTheirBounds) {
  char display[kDisplayTextLength + 1];
  char text[kReadoutTextLength + 1];
  Gain()->value = 2.5;
  ParameterDisplayText(plug, kCtlGain, display);
  ComposeReadout(display, ParameterUnitLabel(plug, kCtlGain), true, text);
  EXPECT_STREQ(text, (std::string(display) + " dB").c_str());
  // A parameter showing a value text has no unit label: the text ends with one blank.
  plug->ParameterAt(kCtlMode)->value = 2;
  ParameterDisplayText(plug, kCtlMode, display);
  ComposeReadout(display, ParameterUnitLabel(plug, kCtlMode), true, text);
  EXPECT_STREQ(text, "Mid ");
  ComposeReadout(display, "", false, text);
  EXPECT_STREQ(text, "Mid");
  ParameterDisplayText(plug, -1, display);
  EXPECT_STREQ(display, "");
  // Long texts are cut to the buffers' sizes.
  const std::string longText(60, 'x');
  ComposeReadout(longText.c_str(), "dB", true, text);
  EXPECT_EQ(std::strlen(text), static_cast<size_t>(kReadoutTextLength));
}

TEST_F(KnobTextTest, PressesAndDoubleClicks) {
  auto* control = Add(new IKnobMultiControlText_New(plug, 20, 30, kCtlGain, knob, style, kBackground, true, 0, 4.0));
  // A plain press resends the value unchanged.
  control->value = 0.75;
  Click(50, 40);
  EXPECT_EQ(plug->SentValues(kCtlGain), (std::vector<double>{0.75}));
  control->value = 0.8;
  Keys(false, false, true);
  Click(50, 40);  // alt restores the default
  Keys(false, false, false);
  EXPECT_EQ(control->value, 0.5);
  control->value = 0.8;
  DoubleClick(50, 40);  // away from the read-out: the default
  EXPECT_EQ(control->value, 0.5);
  EXPECT_EQ(editor->EntryField(), nullptr);
  DoubleClick(50, 85);  // on it: value entry
  EXPECT_NE(editor->EntryField(), nullptr);
  editor->CancelTextEntry();
  platform::AdvanceClock(120);  // the redraw timer takes the field down


  // Made to follow the GUI scale, alt opens value entry as the right button does.
  auto* scaled = Add(new IKnobMultiControlText_New(plug, FrameBoundsAt(100, 30, knob), kCtlGain, knob, style,
                                                   kBackground, true, 0, 4.0));
  scaled->value = 0.8;
  ASSERT_EQ(editor->EntryField(), nullptr);
  Keys(false, false, true);
  Click(130, 40);
  Keys(false, false, false);
  EXPECT_EQ(scaled->value, 0.8);
  EXPECT_NE(editor->EntryField(), nullptr);
}

TEST_F(KnobTextTest, SteppedPressClearsTheAccumulatorOnlyWhenPlacedByBounds) {
  IKnobMultiControlText_Stepped plain(plug, 20, 30, kCtlGain, knob, style, kBackground, 4.0, 1.0, 0.1, 3.0);
  IKnobMultiControlText_Stepped scaled(plug, FrameBoundsAt(20, 30, knob), kCtlGain, knob, style, kBackground, true, 0,
                                       4.0, -1, 1.0, 0.1, 3.0);
  EXPECT_EQ(plain.direction, 0);
  EXPECT_TRUE(plain.showLabel);
  EXPECT_EQ(plain.stepping.dragLength, -1);
  for (IKnobMultiControlText_Stepped* knobStepped : {&plain, &scaled}) {
    knobStepped->stepping.accumulator = 0.01;
    knobStepped->HandlePress(30, 40, kNone);
  }
  EXPECT_EQ(plain.stepping.accumulator, 0.0);
  EXPECT_EQ(scaled.stepping.accumulator, 0.01);
}

TEST_F(KnobTextTest, GuiScaleRescalesImageRectanglesStyleAndDragLength) {
  auto* scaled = Add(new IKnobMultiControlText_New(plug, FrameBoundsAt(20, 30, knob), kCtlGain, knob, style,
                                                   kBackground, true, 0, 4.0));
  auto* plain = Add(new IKnobMultiControlText_New(plug, 100, 30, kCtlGain, knob, style, kBackground, true, 0, 4.0));
  auto* stepped = Add(new IKnobMultiControlTextStepped(plug, IBounds(20, 100, 80, 160), kCtlGain, knob, style, 32, 0,
                                                       4.0, 30, 1.0, 0.1, 3.0));
  editor->guiScaleX = editor->guiScaleY = 1.5;
  editor->ApplyScale(100, 100, 1.5, 1.5);
  EXPECT_EQ(scaled->drawBounds, IBounds(30, 45, 120, 135));
  EXPECT_EQ(scaled->image.width, 90);
  EXPECT_EQ(scaled->image.height, 360);
  EXPECT_EQ(scaled->textBounds, IBounds(30, 115, 120, 135));
  EXPECT_EQ(scaled->entryBounds, scaled->textBounds);
  EXPECT_EQ(scaled->textStyle.size, 18);
  EXPECT_EQ(plain->image.width, 60);  // placed by bounds, it keeps its image and rectangles
  EXPECT_EQ(plain->textBounds, IBounds(100, 77, 160, 90));
  EXPECT_EQ(plain->drawBounds, IBounds(100, 30, 160, 90));
  EXPECT_EQ(stepped->textBounds, IBounds(30, 198, 120, 216));
  EXPECT_EQ(stepped->stepping.dragLength, 45);
}

}  // namespace
