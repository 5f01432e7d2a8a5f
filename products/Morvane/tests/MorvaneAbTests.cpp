#include "framework/graphics/controls/IHiddenParameterControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Morvane/tests/MorvaneEditorFixture.h"

namespace {

using namespace morvane;

class MorvaneAb : public MorvaneEditorTest {
 protected:
  void SetUp() override {
    MorvaneEditorTest::SetUp();
    // A control on a parameter the store carries, to see what the editor shows.
    gainControl = graphics->GetControl(graphics->AddControl(new IHiddenParameterControl(plugin.get(), BandParam(2, kFilterGain))));
  }
  // The user's click on the A/B switch (to the setting shown by value), or on the copy button
  // shown.
  void ClickSwitch(double value) {
    if (Value(kParameterAb) != value) ClickOn(plugin->abSwitchControl);
  }
  void ClickCopy() {
    ClickOn(graphics->GetControl(plugin->copyAtoBControl)->hidden ? plugin->copyBtoAControl : plugin->copyAtoBControl);
  }
  IControl* gainControl = nullptr;
};

TEST_F(MorvaneAb, TheStoreHoldsParametersOneTo115InIndexOrder) {
  ASSERT_EQ(plugin->EntryCount(), 115);
  for (int i = 0; i < 115; ++i) {
    EXPECT_EQ(plugin->EntryIndex(i), i + 1);
    EXPECT_EQ(plugin->EntryValue(i), plugin->ParameterAt(i + 1)->defaultValue);
  }
}

TEST_F(MorvaneAb, TheSwitchExchangesTheSettingsAndHostAndEditorFollow) {
  const int gain = BandParam(2, kFilterGain);
  plugin->ParameterAt(gain)->value = 12.0;
  plugin->ParameterAt(kOutputGain)->value = -3.0;
  plugin->ParameterAt(kGuiScale)->value = 3;
  ClickCopy();  // A and B both hold this setting
  EXPECT_EQ(plugin->EntryValue(gain - 1), 12.0);
  plugin->SetParameterFromGUI(gain, plugin->ParameterAt(gain)->PlainToNormalized(-20.0));
  plugin->ClearCalls();

  ClickSwitch(1.0);  // to B: the setting captured before the last edit
  EXPECT_EQ(Value(gain), 12.0);
  EXPECT_EQ(plugin->EntryValue(gain - 1), -20.0);
  EXPECT_EQ(Value(kGuiScale), 3.0);
  EXPECT_EQ(plugin->bands.gain[2], 12.0);
  EXPECT_DOUBLE_EQ(gainControl->value, plugin->ParameterAt(gain)->PlainToNormalized(12.0));
  int reportsOfGain = 0, reports = 0;
  for (const HostCall& call : plugin->CallsOf(HostCallKind::SendValue)) {
    ++reports;
    if (call.index == gain) {
      ++reportsOfGain;
      EXPECT_DOUBLE_EQ(call.value, plugin->ParameterAt(gain)->PlainToNormalized(12.0));
    }
  }
  EXPECT_EQ(reportsOfGain, 1);
  EXPECT_EQ(reports, 1 + 115);  // the switch itself and every entry of the store

  ClickSwitch(0.0);  // and back
  EXPECT_EQ(Value(gain), -20.0);
  EXPECT_EQ(plugin->EntryValue(gain - 1), 12.0);
  EXPECT_DOUBLE_EQ(gainControl->value, plugin->ParameterAt(gain)->PlainToNormalized(-20.0));
}

TEST_F(MorvaneAb, OnlyTheUsersClickSwaps) {
  const int gain = BandParam(2, kFilterGain);
  plugin->ParameterAt(gain)->value = 12.0;
  plugin->SetParameterFromHost(kParameterAb, 1.0);
  EXPECT_EQ(Value(kParameterAb), 1.0);
  EXPECT_EQ(Value(gain), 12.0);
  EXPECT_EQ(plugin->EntryValue(gain - 1), 0.0);
  plugin->ApplyParameterChange(kCodeAbCopy);  // a code without the mouse down does nothing
  EXPECT_EQ(plugin->EntryValue(gain - 1), 0.0);

  // A state read sets the switch and the store as saved, and exchanges nothing.
  ClickCopy();
  const std::string saved = Chunk(*plugin);
  MorvanePtr restored = Make();
  Bytes chunk(saved);
  ASSERT_EQ(restored->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(restored->ParameterAt(kParameterAb)->value, 1.0);
  EXPECT_EQ(restored->ParameterAt(gain)->value, 12.0);
  EXPECT_EQ(restored->EntryValue(gain - 1), 12.0);
}

TEST_F(MorvaneAb, TheCopyButtonShownIsTheOneForTheShownSetting) {
  IControl* aToB = plugin->editor->GetControl(plugin->copyAtoBControl);
  IControl* bToA = plugin->editor->GetControl(plugin->copyBtoAControl);
  EXPECT_FALSE(aToB->hidden);
  EXPECT_TRUE(bToA->hidden);
  ClickSwitch(1.0);
  EXPECT_TRUE(aToB->hidden);
  EXPECT_FALSE(bToA->hidden);
  EXPECT_EQ(plugin->editor->GetControl(plugin->abSwitchControl)->paramIndex, kParameterAb);
}

}  // namespace
