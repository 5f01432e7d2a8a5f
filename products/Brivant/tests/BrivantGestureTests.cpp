// The editing rules of Brivant's parameter-change operation as the user's edits reach it: the
// test binds an invisible control to each parameter it edits, in the editor's headless window,
// and clicks it; what the host sets goes through SetParameterFromHost.
#include <cmath>
#include <memory>

#include "products/Brivant/tests/BrivantEditorFixture.h"

namespace {

using namespace brivant;
using namespace product_signals;

// Enters one plain value into its parameter when pressed, as a knob or menu of the editor does.
class EntryControl : public IControl {
 public:
  EntryControl(IFxBase* plug, const IBounds& bounds, int index) : IControl(plug, bounds, index) {}
  void HandlePress(int, int, const IMouseKeys&) override { EnterValue(normalized); }
  bool Paint(IGraphics*) override { return true; }
  double normalized = 0;
};

class BrivantGesture : public BrivantEditorTest {
 public:
  // The user's edit of a parameter to a plain value, through a control bound to it.
  void Edit(int index, double plain, bool shift = false) {
    EntryControl*& control = controls[index];
    if (!control) {
      const int x = 10 * (index % 80), y = 10 * (index / 80);
      control = new EntryControl(plugin.get(), IBounds(x, y, x + 8, y + 8), index);
      plugin->editor->AddControl(control);
    }
    // The control shows the parameter's value, as the editor's controls do.
    control->ReceiveValue(plugin->ParameterAt(index)->PlainToNormalized(Value(index)));
    control->normalized = plugin->ParameterAt(index)->PlainToNormalized(plain);
    Hold(platform::kKeyShift, shift);
    Click(control->drawBounds.left + 2, control->drawBounds.top + 2);
    Hold(platform::kKeyShift, false);
  }
  int SentCount(int index) const {
    int count = 0;
    for (const HostCall& call : plugin->Calls()) count += call.kind == HostCallKind::SendValue && call.index == index;
    return count;
  }

  EntryControl* controls[kNumParams] = {};
};

// Picking a module for a slot in the editor swaps it with the slot that held it; the host hears
// both positions.
TEST_F(BrivantGesture, PickingAModuleSwapsTheSlots) {
  plugin->ClearCalls();
  Edit(kRoutingPos0 + 2, kComp1);
  EXPECT_EQ(Value(kRoutingPos0 + 2), kComp1);
  EXPECT_EQ(Value(kRoutingPos0 + 8), 2);
  EXPECT_EQ(plugin->routing[2], kComp1);
  EXPECT_EQ(plugin->routing[8], 2);
  EXPECT_GE(SentCount(kRoutingPos0 + 2), 1);
  EXPECT_GE(SentCount(kRoutingPos0 + 8), 1);
}

// A +12 dB bell before Limit1 at a -6 dBFS ceiling: nothing above the ceiling. Swapped by a
// gesture, the limiter sees the dry signal and the bell's gain comes out in full.
TEST_F(BrivantGesture, SwappingTheLimiterBehindTheBoost) {
  Edit(kFilter0MF_freq, 1000);
  Edit(kFilter0MF_gain, 12);
  Edit(kLimit0_Ceiling, -6);
  Edit(kLimit0_offon, 1);
  const std::vector<double> x = Tone(9600, 1000, 0.25);
  Channels out = RunBlocks(*plugin, {x, x}, 2, 512);
  EXPECT_LE(20 * std::log10(MaxAbs(out[0], 4800)), -6 + 0.01);
  plugin->ClearCalls();
  Edit(kRoutingPos0 + int{kEq1}, kLimit1);
  EXPECT_EQ(Value(kRoutingPos0 + int{kLimit1}), kEq1);
  EXPECT_GE(SentCount(kRoutingPos0 + int{kEq1}), 1);
  EXPECT_GE(SentCount(kRoutingPos0 + int{kLimit1}), 1);
  // Once the limiter has let go of the reduction it had.
  RunBlocks(*plugin, {x, x}, 2, 512);
  out = RunBlocks(*plugin, {x, x}, 2, 512);
  EXPECT_NEAR(20 * std::log10(MaxAbs(out[0], 4800) / 0.25), 12, 0.2);
}

// The volume links: a linked edit the partner cannot follow is set back; the in/out link moves
// the output the other way, and with every link on all four move.
TEST_F(BrivantGesture, VolumeLinks) {
  Edit(kLinkInVolume, 0);
  Edit(kInVolumeR, 10);
  Edit(kLinkInVolume, 1);
  Edit(kInVolumeL, 3);
  EXPECT_NEAR(Value(kInVolumeL), 0, 1e-9);
  EXPECT_NEAR(Value(kInVolumeR), 10, 1e-9);

  Edit(kLinkInVolume, 0);
  Edit(kLinkOutVolume, 0);
  Edit(kInVolumeR, 0);
  Edit(kLinkInOutVolume, 1);
  Edit(kInVolumeL, 2);
  EXPECT_NEAR(Value(kOutVolumeL), -2, 1e-9);
  Edit(kLinkInVolume, 1);
  Edit(kLinkOutVolume, 1);
  Edit(kInVolumeL, 4);
  EXPECT_NEAR(Value(kInVolumeR), 2, 1e-9);
  EXPECT_NEAR(Value(kOutVolumeL), -4, 1e-9);
  EXPECT_NEAR(Value(kOutVolumeR), -2, 1e-9);
}

// Solos: without Shift a solo clears the others, with Shift they stay; a solo turned on in the
// editor switches its module on, from the host it does not.
TEST_F(BrivantGesture, SolosAndTheirModules) {
  Edit(kGate0_Solo, 1);
  EXPECT_EQ(Value(kGate0_offon), 1);
  Edit(kComp0_Solo, 1);
  EXPECT_EQ(Value(kComp0_Solo), 1);
  EXPECT_EQ(Value(kGate0_Solo), 0);
  Edit(kGate0_Solo, 1, true);
  EXPECT_EQ(Value(kComp0_Solo), 1);
  EXPECT_EQ(Value(kGate0_Solo), 1);
  Set(*plugin, kLimit0_Solo, 1);
  EXPECT_EQ(Value(kLimit0_offon), 0);
}

// Linked settings: the side chain's LC follows its HC by the same ratio; linked thresholds move
// by the same difference while the partner stays in range; a type is made equal; a Gate1
// side-chain edit leaves only Gate1's monitor able to be on.
TEST_F(BrivantGesture, LinkedSettings) {
  Edit(kComp0_SCLCf, 300);
  Edit(kComp0_SCHCf, 3400);
  Edit(kComp0_SCLCHCLink, 1);
  Edit(kComp0_SCHCf, 6800);
  EXPECT_NEAR(Value(kComp0_SCLCf), 600, 1);

  Edit(kComp0_thres, -10);
  Edit(kComp1_thres, -20);
  Edit(kComp0_ModLink, 1);
  Edit(kComp0_thres, -15);
  EXPECT_NEAR(Value(kComp1_thres), -25, 1e-9);
  Edit(kComp0_thres, -45);
  EXPECT_NEAR(Value(kComp1_thres), -55, 1e-9);
  Edit(kComp0_thres, -52);
  EXPECT_NEAR(Value(kComp0_thres), -45, 1e-9);
  EXPECT_NEAR(Value(kComp1_thres), -55, 1e-9);
  Edit(kComp0_type, 2);
  EXPECT_EQ(Value(kComp1_type), 2);

  Edit(kComp0_SCMonitor, 1);
  Edit(kDees1_SCMonitor, 1);
  Edit(kGate0_SCLCf, 500);
  for (int monitor : {kComp0_SCMonitor, kComp1_SCMonitor, kGate1_SCMonitor, kDees0_SCMonitor, kDees1_SCMonitor})
    EXPECT_EQ(Value(monitor), 0) << plugin->ParameterAt(monitor)->name;
}

// A position that would place a module twice is repaired by the swap. Repaired for the user's
// gesture, the other position is part of the user's edit (begin, perform, end); repaired for a
// host's automation, a state or a preset, it is stored and the host is told that values changed,
// with no edit a host writing automation would record.
TEST_F(BrivantGesture, ARoutingRepairIsAnEditOnlyForTheUsersGesture) {
  enum Cause { kGesture, kAutomation, kState, kPreset };
  for (Cause cause : {kGesture, kAutomation, kState, kPreset}) {
    SCOPED_TRACE(cause);
    for (int slot = 0; slot < kModuleSlots; ++slot) Set(*plugin, kRoutingPos0 + slot, slot);
    plugin->ClearCalls();
    // Slot 2 is to take Comp1, which slot 8 holds.
    if (cause == kGesture) {
      Edit(kRoutingPos0 + 2, kComp1);
    } else if (cause == kAutomation) {
      Set(*plugin, kRoutingPos0 + 2, kComp1);
    } else {
      BrivantPtr source = Make();
      source->ParameterAt(kRoutingPos0 + 2)->value = kComp1;
      if (cause == kState) {
        const Bytes chunk(Chunk(*source));
        plugin->ClearCalls();
        ASSERT_GT(plugin->LoadChunk(chunk), 0);
      } else {
        ASSERT_TRUE(source->SavePresetXmlFile("Quenfield", Brivant::kEffectName, Brivant::kVersionText,
                                              source->ProductDataFolder().Get(), "Doubled", ".tps", "Doubled", true));
        plugin->RebuildPresetList(true);
        plugin->ClearCalls();
        ASSERT_TRUE(plugin->SelectPresetByName("Doubled"));
      }
    }
    EXPECT_EQ(plugin->routing[2], kComp1);
    EXPECT_EQ(plugin->routing[8], 2);
    EXPECT_EQ(Value(kRoutingPos0 + 8), 2);
    EXPECT_TRUE(HeardAsRuleValue(plugin->Calls(), kRoutingPos0 + 8, cause == kGesture));
  }
}

}  // namespace
