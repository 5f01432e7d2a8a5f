// Image, switch, click, level-bar and marker controls: which frame shows a value, how presses
// step and report, and what lands in the editor's drawing bitmap.
#include <vector>

#include "framework/graphics/controls/IBackgroundControl.h"
#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IBitmapControlClick1.h"
#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/controls/IBitmapControlGRMeter.h"
#include "framework/graphics/controls/IBitmapControlSlider2.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ISwitchControl_Ext.h"
#include "framework/graphics/controls/ISwitchControl_ExtActive.h"
#include "framework/graphics/controls/ISwitchControl_ExtActive1.h"
#include "framework/graphics/controls/ISwitchControl_New1.h"
#include "framework/graphics/core/SkinFrames.h"
#include "framework/graphics/tests/ControlFixture.h"

namespace {

class BitmapControlTest : public ControlFixture {
 protected:
  // The pixel at (dx, dy) of frame n of the image, as the generator drew it.
  static uint32_t FramePixel(const ISkinImage& image, int frame, int dx, int dy) {
    const int fw = image.horizontal ? image.width / image.frames : image.width;
    const int fh = image.horizontal ? image.height : image.height / image.frames;
    return image.horizontal ? image.bitmap->Pixel((frame - 1) * fw + dx, dy) : image.bitmap->Pixel(dx, (frame - 1) * fh + dy);
  }
};

TEST_F(BitmapControlTest, FrameFollowsTheValueWithinTheStrip) {
  const struct {
    int frames;
    double value;
    int frame;
  } cases[] = {
      {4, 0.0, 1}, {4, 0.16, 1}, {4, 0.17, 2}, {4, 0.49, 2}, {4, 0.5, 3}, {4, 1.0, 4},
      {4, -0.5, 1},  // int(-1.0) + 1 = 0, raised to 1
      {4, 1.5, 4},   // lowered to the last frame
      {2, 0.49, 1}, {2, 0.5, 2}, {1, 0.9, 1}, {0, 1.0, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(FrameFromValue(c.frames, c.value), c.frame) << c.frames << " " << c.value;

  // Both generations draw that frame, stacked or side by side.
  const ISkinImage stacked = Image(kImgStrip4, 4);
  const ISkinImage sideBySide = Image(kImgStrip4h, 4, true);
  ASSERT_NE(stacked.bitmap, nullptr);
  ASSERT_NE(sideBySide.bitmap, nullptr);
  auto* plain = Add(new IBitmapControl(plug, 20, 20, kCtlGain, stacked));
  auto* ext = Add(new IBitmapControlExt(plug, 40, 20, kCtlGain, sideBySide));
  EXPECT_EQ(plain->drawBounds, IBounds(20, 20, 30, 30));
  EXPECT_EQ(ext->drawBounds, IBounds(40, 20, 50, 30));
  EXPECT_FALSE(plain->resizable);
  EXPECT_TRUE(ext->resizable);
  for (const double value : {0.0, 0.49, 0.5, 1.0}) {
    plain->value = ext->value = value;
    PaintAll();
    const int frame = FrameFromValue(4, value);
    for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{9, 9}}) {
      EXPECT_EQ(DrawnAt(20 + dx, 20 + dy), FramePixel(stacked, frame, dx, dy)) << value;
      EXPECT_EQ(DrawnAt(40 + dx, 20 + dy), FramePixel(sideBySide, frame, dx, dy)) << value;
    }
  }
  // The frames of the generated strip differ, so the comparison above tells them apart.
  EXPECT_NE(FramePixel(stacked, 2, 0, 0), FramePixel(stacked, 3, 0, 0));
}

TEST_F(BitmapControlTest, SwitchesStepThroughTheirFrames) {
  const struct {
    int image, frames;
    double start;
    std::vector<double> after;  // the value after each press
  } cases[] = {
      {kImgStrip2, 2, 0.0, {1.0, 0.0, 1.0}},
      {kImgStrip4, 4, 0.0, {1.0 / 3, 2.0 / 3, 1.0, 0.0}},
      {kImgStrip3, 3, 1.0, {0.0}},    // 1.5 is past 1.001
      {kImgStrip3, 3, 0.999, {0.0}},  // so is 1.499
      {kImgStrip1, 1, 0.0, {1.0, 0.0}},
  };
  for (const auto& c : cases) {
    auto* sw = Add(new ISwitchControl_Ext(plug, 100, 100, kCtlAmount, Image(c.image, c.frames)));
    sw->value = c.start;
    for (double expected : c.after) {
      Click(102, 102);
      EXPECT_NEAR(sw->value, expected, 1e-12) << c.frames << " from " << c.start;
      EXPECT_NEAR(plug->ParameterAt(kCtlAmount)->GetNormalized(), expected, 1e-3);
    }
    editor->RemoveAllControls();
  }
}

TEST_F(BitmapControlTest, DoubleClickCountsAsAPressOnlyOnThePlainSwitch) {
  auto* ext = Add(new ISwitchControl_Ext(plug, 10, 10, kCtlSwitch, Image(kImgStrip2, 2)));
  auto* plain = Add(new ISwitchControl(plug, 40, 10, kCtlAmount, Image(kImgStrip2, 2)));
  Click(12, 12);
  DoubleClick(12, 12);
  EXPECT_EQ(ext->value, 1.0);
  Click(12, 12);
  EXPECT_EQ(ext->value, 0.0);
  Click(42, 12);
  DoubleClick(42, 12);
  EXPECT_EQ(plain->value, 0.0);
  EXPECT_EQ(plug->SentValues(kCtlAmount), (std::vector<double>{1.0, 0.0}));
}

// Pixels of the control's bounds in pure red and in pure green, the two label styles below.
struct LabelPixels {
  int red = 0, green = 0;
};
LabelPixels CountLabelPixels(const platform::RasterBitmap& bitmap, const IBounds& bounds) {
  LabelPixels n;
  for (int y = bounds.top; y < bounds.bottom; ++y)
    for (int x = bounds.left; x < bounds.right; ++x) {
      const uint32_t p = bitmap.Pixel(x, y);
      const int r = p >> 16 & 255, g = p >> 8 & 255, b = p & 255;
      n.red += r > 200 && g < 60 && b < 60;
      n.green += g > 200 && r < 60 && b < 60;
    }
  return n;
}

TEST_F(BitmapControlTest, BandSwitchPrintsItsLabelInTheStyleOfItsState) {
  const IArgbColour red(255, 255, 0, 0), green(255, 0, 255, 0);
  const IFontStyle on(14, &green, "Verdana", 1, 1), off(12, &red, "Verdana", 1, 1);
  auto* band = Add(new ISwitchControl_ExtActive(plug, 10, 10, kCtlSwitch, Image(kImgKnob60, 2), on, off, "3"));
  EXPECT_STREQ(band->label, "3");
  PaintAll();
  LabelPixels shown = CountLabelPixels(*editor->DrawBitmap(), band->drawBounds);
  EXPECT_GT(shown.red, 0);  // off: frame 1 and the off style
  EXPECT_EQ(shown.green, 0);
  Click(30, 30);
  EXPECT_EQ(band->value, 1.0);
  EXPECT_EQ(plug->SentValues(kCtlSwitch), (std::vector<double>{1.0}));
  PaintAll();
  shown = CountLabelPixels(*editor->DrawBitmap(), band->drawBounds);
  EXPECT_EQ(shown.red, 0);
  EXPECT_GT(shown.green, 0);
  DoubleClick(30, 30);  // a double click is a press here
  EXPECT_EQ(band->value, 0.0);

  // Both styles follow the GUI scale from their sizes at scale 1.
  editor->ApplyScale(kWidth, kHeight, 2.0, 2.0);
  EXPECT_EQ(band->textStyle.size, 28);
  EXPECT_EQ(band->offStyle.size, 24);
  editor->ApplyScale(kWidth, kHeight, 1.0, 1.0);
  EXPECT_EQ(band->textStyle.size, 14);
  EXPECT_EQ(band->offStyle.size, 12);

  // With a single frame the switch always shows it, in the off style.
  auto* single = Add(new ISwitchControl_ExtActive(plug, 100, 10, kCtlAmount, Image(kImgKnob60, 1), on, off, "12"));
  single->value = 1.0;
  PaintAll();
  shown = CountLabelPixels(*editor->DrawBitmap(), single->drawBounds);
  EXPECT_GT(shown.red, 0);
  EXPECT_EQ(shown.green, 0);
}

TEST_F(BitmapControlTest, UnscaledBandSwitchCutsItsLabelAndStepsThroughItsFrames) {
  const IArgbColour red(255, 255, 0, 0), green(255, 0, 255, 0);
  const IFontStyle on(14, &green, "Verdana", 1, 1), off(14, &red, "Verdana", 1, 1);
  auto* band = Add(new ISwitchControl_New1(plug, 10, 10, kCtlMode, Image(kImgKnob60, 3), on, off,
                                           "a label of twenty-five ch"));
  EXPECT_STREQ(band->label, "a label of twenty-f");
  // Presses and double clicks alike: 0, 0.5, 1, then back to 0; the off style on frame 1 only.
  const struct {
    bool doubleClick;
    double value;
    bool lit;
  } steps[] = {{false, 0.5, true}, {true, 1.0, true}, {false, 0.0, false}};
  for (const auto& step : steps) {
    if (step.doubleClick)
      DoubleClick(20, 15);
    else
      Click(20, 15);
    EXPECT_DOUBLE_EQ(band->value, step.value);
    EXPECT_DOUBLE_EQ(plug->SentValues(kCtlMode).back(), step.value);
    PaintAll();
    const LabelPixels shown = CountLabelPixels(*editor->DrawBitmap(), band->drawBounds);
    EXPECT_EQ(shown.green > 0, step.lit);
    EXPECT_EQ(shown.red > 0, !step.lit);
  }
}

TEST_F(BitmapControlTest, ThreeStateSwitchStepsWrapsAndJumpsByModifier) {
  // "Mode" has four states: 0, 1/3, 2/3, 1.
  const IArgbColour white(255, 255, 255, 255);
  const IFontStyle style(12, &white, "Verdana", 1, 1);
  auto* band = Add(new ISwitchControl_ExtActive1(plug, 10, 10, kCtlMode, Image(kImgKnob60, 4), style, style, "1"));
  auto set = [&](double normalised) {
    plug->ParameterAt(kCtlMode)->SetFromNormalized(normalised);
    band->value = normalised;
  };
  const struct {
    double from;
    bool shift, control, alt;
    platform::MouseButton button;
    double to;
  } cases[] = {
      {0.0, false, false, false, platform::MouseButton::Left, 1 / 3.0},   // forward
      {1.0, false, false, false, platform::MouseButton::Left, 0.0},       // forward from the last wraps to off
      {0.0, false, false, false, platform::MouseButton::Right, 1.0},      // back from off gives the last
      {2 / 3.0, false, false, false, platform::MouseButton::Right, 1 / 3.0},
      {0.0, false, false, true, platform::MouseButton::Left, 1.0},        // Alt on an off band: the last state
      {0.0, false, true, false, platform::MouseButton::Left, 1 / 3.0},    // Ctrl: the first on one
      {2 / 3.0, false, false, true, platform::MouseButton::Left, 0.0},    // either on a band that is on: off
      {1 / 3.0, false, true, false, platform::MouseButton::Left, 0.0},
  };
  for (const auto& c : cases) {
    set(c.from);
    Keys(c.shift, c.control, c.alt);
    Click(20, 20, c.button);
    Keys(false, false, false);
    EXPECT_NEAR(band->value, c.to, 1e-9) << c.from << " " << c.control << c.alt << int(c.button);
    EXPECT_NEAR(plug->ParameterAt(kCtlMode)->GetNormalized(), c.to, 1e-9) << c.from;
  }
}

TEST_F(BitmapControlTest, GainReductionMeterGrowsFromTheZeroRowOverItsModesBackground) {
  const ISkinImage bar = Image(kImgBar), back = Image(kImgBarBack), strip = Image(kImgBar);
  // -60 .. +12 dB over 100 rows: 0 dB one sixth from the top, at row 16.
  auto* meter = Add(new IBitmapControlGRMeter(plug, 10, 10, -1, bar, back, strip, back, -60, 12));
  EXPECT_EQ(meter->ZeroRow(), 16);
  auto barRows = [&] {
    int rows = 0;
    for (int y = 0; y < 100; ++y) rows += (DrawnAt(15, 10 + y) & 0xffffff) == (bar.bitmap->Pixel(5, y) & 0xffffff);
    return rows;
  };
  const struct {
    double db;
    int rows;
  } cases[] = {{0, 0}, {-12, 16}, {-60, 84}, {12, 16}, {6, 8}};
  for (const auto& c : cases) {
    meter->value = (c.db + 60) / 72;
    PaintAll();
    EXPECT_NEAR(barRows(), c.rows, 1) << c.db;
  }
  // The scale mode picks the background; any other draws none.
  meter->value = 60 / 72.0;
  for (int mode : {0, 1, 2, 3}) {
    meter->scaleMode = mode;
    editor->FillBounds(IArgbColour(255, 1, 2, 3), IBounds(0, 0, kWidth, kHeight));
    editor->drawArea = meter->drawBounds;
    meter->Paint(editor);
    const uint32_t expected = mode == 1 ? strip.bitmap->Pixel(5, 90) : mode == 3 ? 0xff010203 : back.bitmap->Pixel(5, 90);
    EXPECT_EQ(DrawnAt(15, 100) & 0xffffff, expected & 0xffffff) << mode;
  }
  // A press reports only a command from 0 on.
  Click(15, 50);
  EXPECT_TRUE(plug->changes.empty());
  meter->pressCommand = kFirstCode + 3;
  Click(15, 50);
  EXPECT_EQ(plug->changes, (std::vector<int>{kFirstCode + 3}));
}

TEST_F(BitmapControlTest, ClickControlShowsItsPressedFrameAndReportsOnlyCodesFromZero) {
  const ISkinImage image = Image(kImgStrip2, 2);
  auto* silent = Add(new IClickControl(plug, 10, 10, -1, image));
  auto* reporting = Add(new IClickControl(plug, 40, 10, kFirstCode + 1, image));
  std::vector<double> seen;
  plug->onChange = [&](int) { seen.push_back(reporting->value); };
  for (IClickControl* c : {silent, reporting}) {
    const int x = c->drawBounds.left + 2;
    platform::InjectButton(*window, platform::MouseButton::Left, true, x, 12);
    EXPECT_EQ(c->value, 1.0);
    PaintAll();
    EXPECT_EQ(DrawnAt(x, 12), FramePixel(image, 2, 2, 2));
    platform::InjectButton(*window, platform::MouseButton::Left, false, x, 12);
    EXPECT_EQ(c->value, 0.0);
    DoubleClick(x, 12);
    EXPECT_EQ(c->value, 0.0);
  }
  EXPECT_EQ(plug->changes, (std::vector<int>{kFirstCode + 1}));
  EXPECT_EQ(seen, (std::vector<double>{1.0}));  // the value is 1 when the plug-in hears of it
  EXPECT_TRUE(plug->SentValues(-1).empty());
}

TEST_F(BitmapControlTest, BackgroundIgnoresTheMouse) {
  auto* background = Add(new IBackgroundControl(plug, 0, 0, Image(kImgMarker)));
  EXPECT_EQ(background->drawBounds, IBounds(0, 0, 30, 50));
  Click(5, 5);
  DoubleClick(5, 5);
  EXPECT_EQ(background->value, 0.0);
  EXPECT_TRUE(plug->changes.empty());
}

TEST_F(BitmapControlTest, LevelBarShowsTheForegroundUpToTheValue) {
  const ISkinImage bar = Image(kImgBar), back = Image(kImgBarBack);
  ASSERT_EQ(bar.height, 100);
  auto* down = Add(new IBitmapControlClick1(plug, 10, 10, -5, bar, back, false));
  auto* up = Add(new IBitmapControlClick1(plug, 50, 10, kFirstCode + 2, bar, back, true));
  EXPECT_EQ(down->value, 0.0);
  const uint32_t backPixel = back.bitmap->Pixel(0, 0);
  for (const double v : {0.0, 0.25, 1.0}) {
    down->value = up->value = v;
    PaintAll();
    const int filled = static_cast<int>(100 * v);
    EXPECT_EQ(down->paintBounds, IBounds(10, 10, 30, 10 + filled)) << v;
    EXPECT_EQ(up->paintBounds, IBounds(50, 10 + 100 - filled, 70, 110)) << v;
    for (int row = 0; row < 100; ++row) {
      // From the top edge down: image row r at r. From the bottom up: the rows 100 - filled to
      // 99 of the image at the same rows of the control.
      EXPECT_EQ(DrawnAt(15, 10 + row), row < filled ? bar.bitmap->Pixel(5, row) : backPixel) << v << " " << row;
      EXPECT_EQ(DrawnAt(55, 10 + row), row >= 100 - filled ? bar.bitmap->Pixel(5, row) : backPixel) << v << " " << row;
    }
  }
  // A press reports the code whatever its sign.
  Click(15, 15);
  Click(55, 15);
  EXPECT_EQ(plug->changes, (std::vector<int>{-5, kFirstCode + 2}));
}

TEST_F(BitmapControlTest, MarkerReportsUnclampedDragPositionsAndWheelSteps) {
  auto* marker = Add(new IBitmapControlSlider2(plug, 10, 20, Image(kImgMarker), kFirstCode, IArgbColour(255, 255, 255, 0)));
  EXPECT_EQ(marker->value, 0.0);
  struct Seen {
    double position;
    int step;
    bool dragging, wheeling;
  };
  std::vector<Seen> seen;
  plug->onChange = [&](int) {
    seen.push_back({marker->dragPosition, marker->wheelStep, marker->dragging != 0, marker->wheeling != 0});
  };
  platform::InjectButton(*window, platform::MouseButton::Left, true, 15, 30);  // (30 - 20) / 50
  platform::InjectMouseMove(*window, 15, 5);                                   // above: negative
  platform::InjectMouseMove(*window, 15, 95);                                  // below: past 1
  platform::InjectButton(*window, platform::MouseButton::Left, false, 15, 95);
  Keys(false, false, true);
  Click(15, 60);  // alt with the left button: the top
  Keys(false, false, false);
  platform::InjectWheel(*window, 15, 40, 240);
  platform::InjectWheel(*window, 15, 40, -120);
  ASSERT_EQ(seen.size(), 6u);
  const double positions[] = {0.2, -0.3, 1.5, 0.0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(seen[i].position, positions[i]) << i;
    EXPECT_TRUE(seen[i].dragging);
    EXPECT_FALSE(seen[i].wheeling);
  }
  EXPECT_EQ(seen[4].step, -2);
  EXPECT_EQ(seen[5].step, 1);
  EXPECT_TRUE(seen[4].wheeling && !seen[4].dragging);
  EXPECT_FALSE(marker->dragging || marker->wheeling);

  // Only the line is drawn, at top + int(50 x value).
  marker->value = 0.5;
  PaintAll();
  EXPECT_EQ(DrawnAt(20, 45), 0xffffff00u);
  EXPECT_NE(DrawnAt(20, 44), 0xffffff00u);
  EXPECT_NE(DrawnAt(20, 46), 0xffffff00u);
}

TEST_F(BitmapControlTest, RescaleResamplesTheUnscaledImage) {
  editor->imageScaleX = editor->imageScaleY = 2.0;
  const ISkinImage knob = Image(kImgKnob60, 4);
  ASSERT_EQ(knob.width, 60);
  ASSERT_EQ(knob.height, 240);
  auto* control = Add(new IBitmapControlExt(plug, 10, 10, kCtlGain, knob));
  auto* bar = Add(new IBitmapControlClick1(plug, 100, 10, 1, Image(kImgBar), Image(kImgBarBack), false));
  EXPECT_EQ(control->drawBounds, IBounds(10, 10, 40, 40));  // a 60 x 60 frame at image scale 2
  editor->ApplyScale(100, 100, 1.5, 1.5);
  EXPECT_EQ(control->image.width, 45);  // int(60 / 2.0) x 1.5
  EXPECT_EQ(control->image.height, 180);
  EXPECT_EQ(control->image.frames, 4);
  EXPECT_EQ(control->unscaledImage.width, 60);
  EXPECT_EQ(bar->image.height, 75);
  EXPECT_EQ(bar->background.height, 75);
  EXPECT_EQ(bar->unscaledBackground.height, 100);
  EXPECT_EQ(control->drawBounds, IBounds(15, 15, 60, 60));
  editor->ApplyScale(100, 100, 1.0, 1.0);
  EXPECT_EQ(control->image.width, 30);
}

}  // namespace
