#include <gtest/gtest.h>

#include "framework/graphics/core/IFxGUIScale.h"
#include "framework/graphics/core/IResizeLayout.h"
#include "framework/graphics/tests/EditorFixture.h"

namespace {

TEST(IFxGUIScale, FactorTable) {
  struct Case {
    double minimum, maximum;
    int index;
    double factor;
  };
  const Case cases[] = {
      {0.5, 2.0, 0, 0.5}, {0.5, 2.0, 1, 0.75}, {0.5, 2.0, 2, 1.0},  {0.5, 2.0, 3, 1.25}, {0.5, 2.0, 4, 1.5},
      {0.5, 2.0, 5, 1.75}, {0.5, 2.0, 6, 2.0},  {0.5, 2.0, -1, 1.0}, {0.5, 2.0, 7, 1.0},
      {0.8, 1.5, 0, 0.8},  {0.8, 1.5, 1, 0.8},  {0.8, 1.5, 5, 1.5},  {0.8, 1.5, 6, 1.5},
  };
  for (const Case& c : cases) {
    IFxGUIScale scale(872, 450, 1.0, c.minimum, c.maximum);
    scale.FactorForIndex(c.index);
    EXPECT_EQ(scale.scaleX, c.factor) << c.minimum << " " << c.index;
    EXPECT_EQ(scale.scaleY, c.factor) << c.minimum << " " << c.index;
  }
  IFxGUIScale scale(872, 450, 1.0, 0.5, 2.0);
  scale.FactorForIndex(3);
  EXPECT_EQ(scale.ScaledWidth(), 1090);
  EXPECT_EQ(scale.ScaledHeight(), 562);
}

// An editor of more steps: quarters from 50 % to its top index, the top the maximum, and its
// narrower layout a share of the width, cut to whole pixels after the scale.
TEST(IFxGUIScale, MoreStepsAndANarrowerLayout) {
  IFxGUIScale scale(944, 308, 1.0, 0.5, 4.0, 14, 0.5);
  for (int index = 0; index <= 15; ++index) {
    const double expected = index == 2 || index == 15 ? 1.0 : 0.5 + 0.25 * index;
    EXPECT_EQ(scale.FactorForIndex(index), expected) << index;
    EXPECT_EQ(scale.scaleX, expected) << index;
  }
  scale.FactorForIndex(14);
  EXPECT_EQ(scale.ScaledWidth(false), 3776);
  EXPECT_EQ(scale.ScaledWidth(true), 1888);
  EXPECT_EQ(scale.ScaledHeight(), 1232);
  IFxGUIScale odd(945, 308, 1.0, 0.5, 4.0, 14, 0.5);
  odd.FactorForIndex(1);
  EXPECT_EQ(odd.ScaledWidth(false), 708);
  EXPECT_EQ(odd.ScaledWidth(true), 354);
  // A maximum below a step holds the step to it.
  IFxGUIScale low(944, 308, 1.0, 0.5, 3.0, 14, 0.5);
  EXPECT_EQ(low.FactorForIndex(12), 3.5);
  EXPECT_EQ(low.scaleX, 3.0);
}

// A layout build and a later change of factor give the editor the factor and the image scale,
// and lay the resizable controls out for the factor on the editor's unscaled size.
TEST(IFxGUIScale, ScalesAndRescalesAnEditor) {
  TestPlug plug;
  IGraphicsWin graphics(&plug, 200, 100, 25);
  IFxGUIScale scale(200, 100, 1.0, 0.5, 2.0);
  scale.FactorForIndex(4);
  scale.ScaleEditor(graphics, 2.0);
  EXPECT_EQ(graphics.guiScaleX, 1.5);
  EXPECT_EQ(graphics.guiScaleY, 1.5);
  EXPECT_EQ(graphics.imageScaleX, 2.0);
  EXPECT_EQ(graphics.imageScaleY, 2.0);
  auto* control = new ProbeControl(&plug, IBounds(), -1, nullptr, "c");
  control->ApplyLayout(IResizeLayout::FromBounds(IBounds(10, 20, 50, 30)));
  graphics.AddControl(control);
  scale.LayOutEditor(graphics);
  EXPECT_EQ(control->drawBounds, IBounds(15, 30, 75, 45));
  EXPECT_EQ(control->refWidth, 200);

  scale.FactorForIndex(6);
  scale.RescaleEditor(graphics, 3.0);
  EXPECT_EQ(graphics.guiScaleX, 2.0);
  EXPECT_EQ(graphics.imageScaleY, 3.0);
  EXPECT_EQ(control->drawBounds, IBounds(20, 40, 100, 60));
}

// A scalable product: parameter 0 picks the factor, as the products' "GUI Scale" does.
class ScaledPlug : public TestPlug, public IFxGUIScale {
 public:
  ScaledPlug() : IFxGUIScale(200, 100, 1.0, 0.5, 2.0) { FactorForIndex(scaleIndex); }
  void ApplyParameterChange(int index) override {
    if (index == kMode && PollParameterChangeInt(scaleIndex, kMode)) ChangeFactor(scaleIndex);
  }
  void GuiOpened() override { SizeEditorOnOpen(editor); }
  void GuiRefreshTick(IBounds* bounds) override {
    ApplyPendingResize(editor);
    TestPlug::GuiRefreshTick(bounds);
  }
  int scaleIndex = 2;
};

class GuiScaleEditor : public ::testing::Test {
 public:
  void SetUp() override {
    platform::SetWindowBackend(nullptr);
    host = platform::CreateWindow({nullptr, false, "HostWindow", {100, 50, 600, 450}, nullptr, nullptr});
    plug = new ScaledPlug;
    plug->ParameterAt(kMode)->DefineEnum("GUI Scale", 2, 7);
    editor = new IGraphicsWin(plug, 200, 100, 25);
    plug->ConnectGraphics(editor);
  }
  void TearDown() override {
    delete plug;
    platform::DestroyWindow(host);
    platform::SetWindowBackend(nullptr);
  }
  void Open() {
    ASSERT_NE(editor->OpenWindow(host), nullptr);
    plug->GuiOpened();
  }
  void SetScaleIndex(int index) {
    plug->SetParameterFromHost(kMode, plug->ParameterAt(kMode)->PlainToNormalized(index));
  }
  std::vector<std::pair<int, int>> Resizes() const {
    std::vector<std::pair<int, int>> sizes;
    for (const HostCall& call : plug->CallsOf(HostCallKind::ResizeEditor)) sizes.emplace_back(call.index, call.a);
    return sizes;
  }
  void Ticks(int count) { platform::AdvanceClock(40 * count); }

  platform::Window* host = nullptr;
  ScaledPlug* plug = nullptr;
  IGraphicsWin* editor = nullptr;
};

using Sizes = std::vector<std::pair<int, int>>;

TEST_F(GuiScaleEditor, TwoChangesBeforeATickResizeOnceToTheLast) {
  Open();
  EXPECT_EQ(Resizes(), (Sizes{{200, 100}}));
  SetScaleIndex(4);
  SetScaleIndex(6);
  EXPECT_EQ(Resizes().size(), 1u);  // nothing until the tick
  Ticks(3);
  EXPECT_EQ(Resizes(), (Sizes{{200, 100}, {400, 200}}));
  EXPECT_EQ(editor->width, 400);
  EXPECT_FALSE(plug->resizePending);
}

TEST_F(GuiScaleEditor, ChangesWhileClosedWaitForTheWindow) {
  SetScaleIndex(0);  // before the first opening: only the factor
  EXPECT_TRUE(Resizes().empty());
  Open();
  EXPECT_EQ(Resizes(), (Sizes{{100, 50}}));
  editor->CloseWindow();
  SetScaleIndex(3);
  Ticks(3);
  EXPECT_EQ(Resizes().size(), 1u);
  Open();  // sized once already: the opening resizes nothing, the next tick does
  EXPECT_EQ(Resizes().size(), 1u);
  Ticks(1);
  EXPECT_EQ(Resizes(), (Sizes{{100, 50}, {250, 125}}));
}

}  // namespace
