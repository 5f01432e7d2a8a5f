// The control base on its own: values from either side, the default, the linked texts, the
// greyed and dimmed states, hit testing and layouts.
#include "framework/graphics/controls/IPanelControl.h"
#include "framework/graphics/tests/EditorFixture.h"

namespace {

// Keeps the last text it was given, so a test can read what a linked control wrote.
class TextProbe : public ProbeControl {
 public:
  using ProbeControl::ProbeControl;
  void SetText(const char* text) override { shown = text; }
  std::string shown;
};

TEST(ControlBase, ValuesFromThePluginAndFromTheEditor) {
  TestPlug plug;
  ProbeControl unbound(&plug, IBounds(0, 0, 10, 10), -1, nullptr, "u");
  EXPECT_FALSE(unbound.HasDefault());
  // Clears the flag left from construction, so that NeedsRedraw below answers for ReceiveValue
  // alone.
  unbound.TakeRedrawFlag();
  unbound.ReceiveValue(0.3);  // the first value also becomes the default, drawing nothing new
  EXPECT_DOUBLE_EQ(unbound.value, 0.3);
  EXPECT_DOUBLE_EQ(unbound.defaultValue, 0.3);
  EXPECT_FALSE(unbound.NeedsRedraw());
  unbound.ReceiveValue(0.4);
  EXPECT_TRUE(unbound.NeedsRedraw());

  // Bound to a parameter, the control has its default from the start: (0 + 12) / 24 = 0.5.
  ProbeControl knob(&plug, IBounds(0, 0, 10, 10), kGain, nullptr, "k");
  EXPECT_DOUBLE_EQ(knob.defaultValue, 0.5);  // 0 dB of -12..12
  knob.EnterValue(0.0);                      // the current value: nothing to send
  EXPECT_TRUE(plug.Calls().empty());
  // 1.7 is sent as 1.0, which the parameter turns into -12 + 24 x 1.0 = 12 dB.
  knob.EnterValue(1.7);  // clamped on the way out
  ASSERT_EQ(plug.Calls().size(), 1u);
  EXPECT_EQ(plug.Calls()[0], (HostCall{HostCallKind::SendValue, kGain, 1.0}));
  EXPECT_DOUBLE_EQ(plug.ParameterAt(kGain)->value, 12.0);

  ProbeControl blank(&plug, IBounds(0, 0, 10, 10), -1, nullptr, "b");
  // Written straight to the field, so unlike a first ReceiveValue it sets no default for the
  // double click to restore.
  blank.value = 0.7;
  blank.HandleDoubleClick(1, 1, IMouseKeys());  // no default: nothing changes
  EXPECT_DOUBLE_EQ(blank.value, 0.7);
}

TEST(ControlBase, LinkedTextsShowDisplayTextAndLabel) {
  TestPlug plug;
  TextProbe valueText(&plug, IBounds(), -1, nullptr, "v");
  TextProbe nameText(&plug, IBounds(), -1, nullptr, "n");
  const struct {
    int param;
    double value;
    const char* expected;
  } cases[] = {
      {kGain, 0.75, "6.0 dB"},
      {kMode, 5.0 / 9.0, "Mid "},  // a value text has no unit label: a single trailing blank
      {kFreq, 0.1, "2000 Hz"},
  };
  // One decimal place for the gain: 0.75 gives -12 + 24 x 0.75 = 6, shown as "6.0 dB".
  plug.ParameterAt(kGain)->displayPrecision = 1;
  for (const auto& c : cases) {
    ProbeControl control(&plug, IBounds(), c.param, nullptr, "c");
    // Linked before EnterValue, which has to find the text control to write to; both texts outlive
    // the loop's control and are overwritten on each pass.
    control.LinkValueText(&valueText);
    control.LinkNameText(&nameText);
    control.EnterValue(c.value);
    EXPECT_EQ(valueText.shown, c.expected);
    EXPECT_EQ(nameText.shown, plug.ParameterAt(c.param)->Name());
  }
}

// The left and top edges belong to the bounds, the right and bottom ones do not: x = 10 and 29
// hit, x = 30 misses.
TEST(ControlBase, GreyedDimmedHiddenAndHits) {
  TestPlug plug;
  IPanelControl panel(&plug, IBounds(10, 20, 30, 40), IArgbColour());
  const struct {
    int x, y;
    bool hit;
  } points[] = {{10, 20, true}, {29, 39, true}, {30, 25, false}, {15, 40, false}, {9, 25, false}};
  for (const auto& p : points) EXPECT_EQ(panel.HitTest(p.x, p.y), p.hit) << p.x << "," << p.y;
  panel.SetGreyed(true);
  EXPECT_FLOAT_EQ(panel.blend.weight, 0.25f);
  // Both states write the same blend weight and the last call decides it, so full weight returns
  // while the greyed flag stays set.
  panel.SetDimmed(false);
  EXPECT_FLOAT_EQ(panel.blend.weight, 1.0f);
  EXPECT_TRUE(panel.greyed);
  // With the right and bottom edges excluded, bounds without size contain no point, not even their
  // own corner.
  IPanelControl empty(&plug, IBounds(), IArgbColour());
  EXPECT_FALSE(empty.HitTest(0, 0));
}

TEST(ControlBase, LayoutGivesBoundsLiterallyThenFollowsRescales) {
  TestPlug plug;
  IResizeLayout layout = IResizeLayout::FromBounds(IBounds(10, 20, 50, 30));
  // The mode has no effect on the bounds yet: ApplyLayout takes them as given, and only a rescale
  // recomputes them.
  layout.left.mode = 1;  // anchored to the reference width
  ProbeControl control(&plug, IBounds(), -1, nullptr, "c");
  control.ApplyLayout(layout);
  EXPECT_EQ(control.drawBounds, IBounds(10, 20, 50, 30));
  EXPECT_TRUE(control.resizable);

  IGraphicsWin graphics(&plug, 100, 100, 25);
  // Given its bounds in the constructor and no layout, so the rescale must leave it where it is.
  ProbeControl* fixed = new ProbeControl(&plug, IBounds(1, 2, 3, 4), -1, nullptr, "f");
  ProbeControl* scaled = new ProbeControl(&plug, IBounds(), -1, nullptr, "s");
  scaled->ApplyLayout(IResizeLayout::FromBounds(IBounds(10, 20, 50, 30)));
  graphics.AddControl(fixed);
  graphics.AddControl(scaled);
  // Horizontal edges scale by 1.5 and vertical ones by 2: 10 and 50 become 15 and 75, 20 and 30
  // become 40 and 60. The first argument becomes the new reference width.
  graphics.ApplyScale(200, 100, 1.5, 2.0);
  EXPECT_EQ(fixed->drawBounds, IBounds(1, 2, 3, 4));
  EXPECT_EQ(scaled->drawBounds, IBounds(15, 40, 75, 60));
  // The hit area has to move along, or clicks would still be tested against the old place.
  EXPECT_EQ(scaled->hitBounds, scaled->drawBounds);
  EXPECT_DOUBLE_EQ(scaled->scaleX, 1.5);
  EXPECT_EQ(scaled->refWidth, 200);
}

TEST(ControlBase, AddedWithOrWithoutATooltipAtTheNextIndex) {
  TestPlug plug;
  // Declared after plug and so destroyed before it, which keeps the plug-in pointer it was given
  // valid throughout.
  IGraphicsWin graphics(&plug, 100, 100, 25);
  auto* plain = new ProbeControl(&plug, IBounds(0, 0, 10, 10), -1, nullptr, "p");
  auto* tipped = new ProbeControl(&plug, IBounds(0, 0, 10, 10), -1, nullptr, "t");
  EXPECT_EQ(graphics.AddControl(plain), 0);
  EXPECT_EQ(graphics.AddControl(tipped, "Output volume"), 1);
  // Without a tooltip the text is an empty string, not null, which EXPECT_STREQ tells apart.
  EXPECT_STREQ(plain->TooltipText(), "");
  EXPECT_STREQ(tipped->TooltipText(), "Output volume");
}

TEST(ControlBase, AuxParametersFollowThePlugin) {
  TestPlug plug;
  IGraphicsWin graphics(&plug, 100, 100, 25);
  auto* meter = new ProbeControl(&plug, IBounds(0, 0, 10, 10), kGain, nullptr, "m");
  // Indices follow the order of adding and are separate from the parameter numbers; a parameter
  // that was not added is found as -1.
  EXPECT_EQ(meter->AddAuxParameter(kFreq), 0);
  EXPECT_EQ(meter->AddAuxParameter(kMode), 1);
  graphics.AddControl(meter);
  EXPECT_EQ(meter->FindAuxParameter(kMode), 1);
  EXPECT_EQ(meter->FindAuxParameter(kSwitch), -1);
  meter->TakeRedrawFlag();
  meter->TakeRedrawFlag();
  // The plain value 10000 is stored normalized, 10000 / 20000 = 0.5, in the auxiliary slot 0 that
  // holds kFreq, although the control itself is bound to kGain.
  graphics.ReceiveParameterValue(kFreq, 10000.0, false);
  EXPECT_DOUBLE_EQ(meter->AuxParameterAt(0)->value, 0.5);
  EXPECT_TRUE(meter->NeedsRedraw());
  // A value coming from the plug-in must not be sent back to it.
  EXPECT_TRUE(plug.Calls().empty());
}

}  // namespace
