// Tesquel's editor used with the mouse: the GUI scale from the resize handle and the logo, the
// groups each type shows, the read-out matches, the knob and value-button arithmetic, the help
// menu, and opening and closing while audio runs.
#include <algorithm>
#include <string>

#include "framework/graphics/vector/IParameterButton_SVG1.h"
#include "products/Tesquel/tests/TesquelEditorRig.h"
#include "products/Tesquel/vector/TesquelControls.h"
#include "products/Tesquel/vector/TesquelGraphics.h"
#include "products/Tesquel/vector/TesquelMenus.h"

namespace {

using namespace tesquel;

class TesquelEditor : public TesquelEditorTest {
 public:
  // A drag of the resize handle from its middle by (dx, dy); the window follows at the tick.
  void DragHandle(int dx, int dy) {
    const IBounds& b = Control(243)->drawBounds;
    Drag((b.left + b.right) / 2, (b.top + b.bottom) / 2, dx, dy);
    Ticks(2);
  }
  bool InGroup(int type, int index) const {
    const std::vector<int>& g = plugin->slots.group[type];
    return std::find(g.begin(), g.end(), index) != g.end();
  }
  // The choices of the help menu, the menu item given.
  void ChooseHelp(const char* item) {
    if (item)
      Backend().AnswerMenu(item);
    else
      Backend().AnswerMenuCancel();
    Click(580, 72);  // over the product texts
  }
  double Normalized(int index) const { return plugin->ParameterAt(index)->GetNormalized(); }
};

// Dragging the corner by the window's size doubles the scale; drags far out and far in stop at
// 3.0 and 0.5; a Control-click on the logo (not a plain click) and a double-click on the
// handle return to 1.0.
TEST_F(TesquelEditor, TheScaleFollowsTheHandleAndTheLogo) {
  DragHandle(616, 352);
  EXPECT_NEAR(Value(kGuiScale), 2.0, 1e-9);
  EXPECT_EQ(graphics->width, 1232);
  EXPECT_EQ(graphics->height, 704);
  EXPECT_EQ(Control(243)->drawBounds, IBounds(1200, 672, 1232, 704));
  DragHandle(640, 400);
  EXPECT_NEAR(Value(kGuiScale), 3.0, 1e-9) << "held at the largest";
  DragHandle(-1700, -1000);
  EXPECT_NEAR(Value(kGuiScale), 0.5, 1e-9) << "held at the smallest";
  EXPECT_EQ(graphics->width, 308);
  Click(40, 8);
  Ticks(2);
  EXPECT_NEAR(Value(kGuiScale), 0.5, 1e-9) << "a plain click on the logo";
  Hold(platform::kKeyControl, true);
  Click(40, 8);
  Hold(platform::kKeyControl, false);
  Ticks(2);
  EXPECT_NEAR(Value(kGuiScale), 1.0, 1e-9);
  EXPECT_EQ(graphics->width, 616);

  DragHandle(308, 176);
  ASSERT_NEAR(Value(kGuiScale), 1.5, 1e-9);
  static_cast<ISVGResizeControl*>(Control(243))->HandleDoubleClick(0, 0, IMouseKeys());
  Ticks(2);
  EXPECT_NEAR(Value(kGuiScale), 1.0, 1e-9);
  EXPECT_EQ(graphics->height, 352);
}

// Each type shows its own cells, settings, bars and indicators and every control of no group;
// the RMS and EBU types share the bars and indicators.
TEST_F(TesquelEditor, EachTypeShowsExactlyItsGroup) {
  for (int type : {kTypeEbu, kTypeDial, kTypeRms}) {
    SetFromHost(kType, type);
    Ticks(2);
    SCOPED_TRACE(type);
    for (int i = 0; i < graphics->ControlCount(); ++i) {
      const bool grouped = InGroup(kTypeRms, i) || InGroup(kTypeEbu, i) || InGroup(kTypeDial, i);
      EXPECT_EQ(Control(i)->hidden, grouped && !InGroup(type, i)) << i;
    }
    for (int cell = 0; cell < kReadoutCells; ++cell)
      EXPECT_EQ(Control(plugin->slots.readoutText[cell])->hidden, RuleOf(cell).type != type) << cell;
    for (int k = 0; k < kMeterChannels; ++k) {
      EXPECT_EQ(Control(plugin->slots.meterBar[k])->hidden, type == kTypeDial);
      EXPECT_EQ(Control(plugin->slots.meterOverLed[k])->hidden, type == kTypeDial);
      EXPECT_EQ(Control(plugin->slots.dialMeterBar[k])->hidden, type != kTypeDial);
      EXPECT_EQ(Control(plugin->slots.dialMeterOverLed[k])->hidden, type != kTypeDial);
    }
  }
}

// After a measurement a Shift-click on a matchable value sets the gain as its match button does;
// a plain click on a value, and any click on a value without a button, sends nothing. No control
// sends the match code without a read-out (56).
TEST_F(TesquelEditor, AShiftClickOnAValueMatchesLikeItsButton) {
  const int value = plugin->slots.readoutText[kRmsIlCell], button = value + 2;
  ASSERT_EQ(typeid(*Control(button)), typeid(ISVGClickControl));
  PlayNoiseAndTone(0.2);
  ClickOn(value);
  ClickOn(plugin->slots.readoutText[kRmsMlCell], platform::MouseButton::Left, true);
  EXPECT_EQ(Value(kRmsGain), 0.0) << "nothing sent";
  ClickOn(button);
  const double matched = Value(kRmsGain);
  EXPECT_GT(matched, 3.0) << "the quiet signal's level brought up to the reference";
  SetFromHost(kRmsGain, 0.0);  // a new measurement
  PlayNoiseAndTone(0.2);
  ClickOn(value, platform::MouseButton::Left, true);
  EXPECT_NEAR(Value(kRmsGain), matched, 0.051);

  for (int i = 0; i < graphics->ControlCount(); ++i) {
    const IControl* c = Control(i);
    const auto* t = dynamic_cast<const ITextControl_SVG2*>(c);
    const auto* b = dynamic_cast<const ISVGClickControl*>(c);
    EXPECT_NE(t ? t->action : b ? b->action : -1, kMatchDialMlMax) << i;
  }
}

// A bound knob 200 pixels high dragged up by 50 moves a quarter of that over its gearing of 4;
// Shift ten times finer, Control twice as coarse. A value button's wheel notch with Control moves
// 0.05; an Alt-click returns to the default.
TEST_F(TesquelEditor, KnobAndValueButtonArithmetic) {
  auto* knob = new ISVGKnobControl(plugin.get(), IResizeLayout::FromBounds(IBounds(10, 100, 30, 300)), kRmsRefLevel,
                                   plugin->vectorGraphics.GetItem(kGraphicMeterBar), false);
  graphics->AddControl(knob);
  ASSERT_EQ(knob->drawBounds, IBounds(10, 100, 30, 300));
  const struct {
    int key;
    double moved;
  } drags[] = {{0, 0.0625}, {platform::kKeyShift, 0.00625}, {platform::kKeyControl, 0.125}};
  for (const auto& d : drags) {
    SetFromHost(kRmsRefLevel, -30.0);
    const double before = Normalized(kRmsRefLevel);
    if (d.key) Hold(d.key, true);
    Drag(20, 250, 0, -50);
    if (d.key) Hold(d.key, false);
    EXPECT_NEAR(Normalized(kRmsRefLevel) - before, d.moved, 1e-6) << d.key;
  }
  knob->SetHidden(true);

  const int gain = BoundTo(kRmsGain);
  ASSERT_EQ(typeid(*Control(gain)), typeid(IParameterButton_SVG1));
  const IBounds b = Control(gain)->drawBounds;
  SetFromHost(kRmsGain, 0.0);
  const double before = Normalized(kRmsGain);
  Hold(platform::kKeyControl, true);
  Wheel((b.left + b.right) / 2, (b.top + b.bottom) / 2, 1);
  Hold(platform::kKeyControl, false);
  EXPECT_NEAR(Normalized(kRmsGain) - before, 0.05, 1e-9);
  Hold(platform::kKeyAlt, true);
  Click((b.left + b.right) / 2, (b.top + b.bottom) / 2);
  Hold(platform::kKeyAlt, false);
  EXPECT_EQ(Value(kRmsGain), plugin->ParameterAt(kRmsGain)->defaultValue);
}

// The help menu's items and checks; its toggles reach the instance and the editor, not the host;
// the about text's channel line counts the connected channels (of the six the instance has).
TEST_F(TesquelEditor, TheHelpMenu) {
  ChooseHelp(nullptr);
  ASSERT_FALSE(Backend().MenusShown().empty());
  const auto& items = Backend().MenusShown().back().menu.items;
  const char* labels[] = {"Info", "", "About ...", "Open Manual ...", "Check Version ...", "", "Enable Tooltips", "",
                          "Enable TruePeak"};
  ASSERT_EQ(items.size(), std::size(labels));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].separator, !*labels[i]) << i;
    EXPECT_EQ(items[i].label, labels[i]) << i;
  }
  EXPECT_TRUE(items[0].disabled || items[0].greyed);
  EXPECT_TRUE(items[6].checked);
  EXPECT_TRUE(items[8].checked);
  EXPECT_TRUE(Backend().MessageBoxesShown().empty() && Backend().AddressesOpened().empty()) << "a dismissed menu";
  EXPECT_FALSE(graphics->mouseDown);

  ChooseHelp("Enable Tooltips");
  EXPECT_EQ(Value(kToggleTooltips), 0.0);
  Ticks(1);
  EXPECT_FALSE(graphics->tooltips);
  ChooseHelp("Enable Tooltips");
  EXPECT_EQ(Value(kToggleTooltips), 1.0);
  SetFromHost(kEnableTruePeak, 0.0);
  ChooseHelp(nullptr);
  EXPECT_FALSE(Backend().MenusShown().back().menu.items[8].checked);
  ChooseHelp("Enable TruePeak");
  EXPECT_EQ(Value(kEnableTruePeak), 1.0);
  EXPECT_EQ(plugin->truePeakOn, 1);
  EXPECT_TRUE(EditCalls(kToggleTooltips).empty());
  EXPECT_TRUE(EditCalls(kEnableTruePeak).empty());

  plugin->SetInputChannelsConnected(0, 6, false);
  plugin->SetOutputChannelsConnected(0, 6, false);
  plugin->SetInputChannelsConnected(0, 2, true);
  plugin->SetOutputChannelsConnected(0, 2, true);
  ChooseHelp("About ...");
  ASSERT_EQ(Backend().MessageBoxesShown().size(), 1u);
  const std::string about = Backend().MessageBoxesShown().back().text;
  EXPECT_EQ(Backend().MessageBoxesShown().back().caption, "About");
  EXPECT_EQ(std::count(about.begin(), about.end(), '\n'), 8);
  EXPECT_NE(about.find("Manufacturer: Quenfield\nPlugin name: Tesquel\nVersion: 4.3.4\nBuild date: May  3 2020\n"),
            std::string::npos);
  EXPECT_NE(about.find("Channels: 2-2 (6-6)\n"), std::string::npos) << about;
  EXPECT_NE(about.find("Plugin delay: 0 smp\n"), std::string::npos) << about;
  plugin->SetInputChannelsConnected(1, 1, false);
  ChooseHelp("About ...");
  EXPECT_NE(Backend().MessageBoxesShown().back().text.find("Channels: 1-2 (6-6)\n"), std::string::npos);

  ChooseHelp("Open Manual ...");
  ChooseHelp("Check Version ...");
  ASSERT_EQ(Backend().AddressesOpened().size(), 2u);
  EXPECT_NE(Backend().AddressesOpened()[0], Backend().AddressesOpened()[1]);
}

// The window opens and closes again and again while a host plays audio through the instance.
TEST_F(TesquelEditor, OpensAndClosesWhileAudioRuns) {
  RepeatWhileAudioRuns([this] {
    Close();
    Open();
    Ticks(2);
    PaintAll();
  });
  EXPECT_EQ(graphics->ControlCount(), 244) << "built once";
}

}  // namespace
