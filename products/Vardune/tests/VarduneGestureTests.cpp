// The editing rules that act on other parameters act on the user's gestures only: a threshold
// moved in the editor makes its band dynamic, a host's automation of it leaves the band's mode
// alone, also while the user holds a button; soloing a band in the editor clears the others.
#include "framework/graphics/controls/IHiddenParameterControl.h"
#include "products/Vardune/tests/VarduneEditorFixture.h"

namespace {

using namespace vardune;

// A control whose vertical drag moves its value by 0.01 a pixel and sends it, as a knob does.
class DragControl : public IControl {
 public:
  DragControl(IFxBase* plug, const IBounds& bounds, int paramIndex) : IControl(plug, bounds, paramIndex) {}
  void HandleDrag(int, int, int, int dy, const IMouseKeys&) override {
    value -= dy * 0.01;
    RefreshValue(true);
  }
  bool Paint(IGraphics*) override { return true; }
};

class VarduneGesture : public VarduneEditorTest {
 public:
  void SetUp() override {
    VarduneEditorTest::SetUp();
    // The editor binds a control to every band setting the rules set.
    for (int b = 0; b < kBands; ++b)
      for (int setting : {kActive, kSolo}) graphics->AddControl(new IHiddenParameterControl(plugin.get(), BandParam(b, setting)));
    graphics->AddControl(new DragControl(plugin.get(), IBounds(10, 10, 60, 60), BandParam(2, kThreshold)));
    graphics->AddControl(new DragControl(plugin.get(), IBounds(70, 10, 120, 60), BandParam(4, kSolo)));
    plugin->PushParametersToGui();
    Open();
  }
};

TEST_F(VarduneGesture, AThresholdDraggedInTheEditorMakesItsBandDynamic) {
  SetFromHost(BandParam(2, kActive), kStatic);
  // The host's automation, also while the user holds a button elsewhere.
  SetFromHost(BandParam(2, kThreshold), -20);
  Press(500, 500);
  SetFromHost(BandParam(2, kThreshold), -25);
  Release(500, 500);
  EXPECT_EQ(Value(BandParam(2, kActive)), kStatic);
  EXPECT_EQ(plugin->bands.active[2], kStatic);
  // The user's drag.
  Drag(30, 30, 0, 20);
  EXPECT_LT(Value(BandParam(2, kThreshold)), -25);
  EXPECT_EQ(Value(BandParam(2, kActive)), kDynamic);
  EXPECT_EQ(plugin->bands.active[2], kDynamic);
  EXPECT_EQ(plugin->bands.lastActive[2], kDynamic);
}

TEST_F(VarduneGesture, ABandSoloedInTheEditorClearsTheOthers) {
  SetFromHost(BandParam(1, kSolo), 1);
  SetFromHost(BandParam(3, kSolo), 1);  // a host may solo two
  EXPECT_EQ(plugin->bands.solo[1] + plugin->bands.solo[3], 2);
  Drag(90, 30, 0, -100);
  EXPECT_EQ(Value(BandParam(4, kSolo)), 1);
  for (int b = 0; b < kBands; ++b) {
    EXPECT_EQ(Value(BandParam(b, kSolo)), b == 4 ? 1 : 0) << b;
    EXPECT_EQ(plugin->bands.solo[b], b == 4 ? 1 : 0) << b;
  }
}

}  // namespace
