// The value-text knob: its drag and wheel arithmetic in both directions, that its wheel steps
// are edits but not the user's gesture while its drags are, the default on Alt-click and double
// click, and the strip that shows the value and unit only while hovered, sending nothing.
#include <memory>
#include <utility>
#include <vector>

#include "framework/graphics/tests/ControlFixture.h"
#include "products/Nyssar/controls/IKnobMultiControlText_New1.h"

namespace {

const IMouseKeys kNone, kShift(false, false, true, false, false), kCtrl(false, false, false, true, false),
    kAlt(false, false, false, false, true);
constexpr int kKnobImage = 301;  // 101 frames of 40 x 30

class KnobTextNew1Test : public ControlFixture {
 protected:
  void SetUp() override {
    ControlFixture::SetUp();
    image = Image(kKnobImage, 101);
    ASSERT_NE(image.bitmap, nullptr);
  }
  // On the gain parameter (-12..12 dB, default 0) at (50, 40): 40 x 30 and a strip of 13 below.
  IKnobMultiControlText_New1* AddKnob(int32_t direction) {
    IFontStyle style(12, &kText, "Verdana", 0, 1);
    auto* knob = Add(new IKnobMultiControlText_New1(plug, 50, 40, kCtlGain, image, style, kBackground, direction));
    knob->SyncFromParameter();
    return knob;
  }
  ISkinImage image;
  const IArgbColour kBackground{255, 19, 22, 26}, kText{255, 197, 198, 199};
};

TEST_F(KnobTextNew1Test, DragsGoUpOrRightByTheDistanceOverTheSizeAndAGearingOfFour) {
  IKnobMultiControlText_New1* vertical = AddKnob(0);
  IKnobMultiControlText_New1* horizontal = AddKnob(1);
  EXPECT_EQ(vertical->drawBounds, IBounds(50, 40, 90, 83));
  EXPECT_EQ(vertical->textBounds, IBounds(50, 70, 90, 83));
  const struct {
    IKnobMultiControlText_New1* knob;
    int dx, dy;
    IMouseKeys keys;
    double end;
  } cases[] = {
      {vertical, 0, -43, kNone, 0.75},    // up by its height: a quarter of the range
      {vertical, 0, 43, kNone, 0.25},     // down lowers
      {vertical, 0, -43, kShift, 0.525},  // ten times finer
      {vertical, 0, -43, kCtrl, 1.0},     // twice as coarse
      {vertical, 40, 0, kNone, 0.5},      // across does nothing
      {horizontal, 40, 0, kNone, 0.75},   // right raises
      {horizontal, -20, 0, kCtrl, 0.25}, {horizontal, 0, -43, kNone, 0.5},
  };
  for (const auto& c : cases) {
    c.knob->value = 0.5;
    c.knob->HandleDrag(0, 0, c.dx, c.dy, c.keys);
    EXPECT_NEAR(c.knob->value, c.end, 1e-12) << c.dx << " " << c.dy;
    EXPECT_NEAR(plug->ParameterAt(kCtlGain)->GetNormalized(), c.end, 1e-9);
  }
  for (const auto& [keys, step] : {std::pair{kNone, 0.01}, std::pair{kShift, 0.001}, std::pair{kCtrl, 0.05}}) {
    vertical->value = 0.5;
    vertical->HandleWheel(0, 0, keys, 3);
    EXPECT_NEAR(vertical->value, 0.5 + 3 * step, 1e-12) << step;
  }
}

// The plug-in hears a drag as the user's gesture and a wheel step as an edit of the value alone.
TEST_F(KnobTextNew1Test, AWheelStepIsNoGestureADragIs) {
  AddKnob(0);
  std::vector<bool> gestures;
  plug->onChange = [&](int index) {
    if (index == kCtlGain) gestures.push_back(plug->IsEditorGesture(index));
  };
  platform::InjectMouseMove(*window, 70, 55);
  platform::InjectWheel(*window, 70, 55, 120);
  ASSERT_EQ(gestures, std::vector<bool>{false});
  EXPECT_NEAR(plug->ParameterAt(kCtlGain)->GetNormalized(), 0.51, 1e-9);
  EXPECT_EQ(plug->SentValues(kCtlGain).size(), 1u);
  gestures.clear();
  platform::InjectButton(*window, platform::MouseButton::Left, true, 70, 55);
  platform::InjectMouseMove(*window, 70, 45);
  platform::InjectButton(*window, platform::MouseButton::Left, false, 70, 45);
  ASSERT_FALSE(gestures.empty());
  for (bool g : gestures) EXPECT_TRUE(g);
}

TEST_F(KnobTextNew1Test, AltClickAndDoubleClickRestoreTheDefault) {
  IKnobMultiControlText_New1* knob = AddKnob(0);
  for (int way = 0; way < 2; ++way) {
    knob->value = 0.9;
    knob->RefreshValue(true);
    if (way == 0)
      knob->HandlePress(60, 50, kAlt);
    else
      knob->HandleDoubleClick(60, 50, kNone);
    EXPECT_EQ(knob->value, 0.5) << way;
    EXPECT_EQ(plug->ParameterAt(kCtlGain)->value, 0.0) << way;
  }
}

TEST_F(KnobTextNew1Test, WhereSetSoADoubleClickOpensEntryOverTheStrip) {
  IKnobMultiControlText_New1* knob = AddKnob(0);
  knob->doubleClickEntersValue = true;
  knob->value = 0.9;
  knob->HandleDoubleClick(60, 50, kNone);
  EXPECT_EQ(knob->value, 0.9);
  ASSERT_NE(editor->EntryField(), nullptr);
}

// Over the knob or its strip the strip shows "0.0 dB" on the background; away from it the strip
// shows what lies beneath. Hovering changes no value and tells the host nothing.
TEST_F(KnobTextNew1Test, TheStripShowsTheValueAndUnitOnlyWhileHovered) {
  editor->hoverHandling = true;
  AddKnob(0);
  auto strip = [&] {
    PaintAll();
    int box = 0, light = 0;
    for (int y = 70; y < 83; ++y)
      for (int x = 50; x < 90; ++x) {
        const uint32_t p = DrawnAt(x, y);
        box += p == 0xff13161au;
        light += ((p >> 8) & 255) > 128;
      }
    return std::pair{box, light};
  };
  const auto away = strip();
  EXPECT_EQ(away.first, 0);
  platform::InjectMouseMove(*window, 70, 78);  // over the strip
  const auto over = strip();
  EXPECT_GT(over.first, 200);
  EXPECT_GT(over.second, 10);  // the text
  platform::InjectMouseMove(*window, 200, 150);
  EXPECT_EQ(strip(), away);
  EXPECT_TRUE(plug->SentValues(kCtlGain).empty());
  EXPECT_EQ(plug->ParameterAt(kCtlGain)->value, 0.0);
}

}  // namespace
