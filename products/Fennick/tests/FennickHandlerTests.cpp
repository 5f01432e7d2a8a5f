// The parameter-change rules as the user's presses in a headless editor reach them, and as a host's
// changes of the same parameters do (which leave the editor's rules alone): the buttons, the
// snapshots, autolink and a chosen channel, the Shift broadcasts to the other pairs, the preset
// source dump, the factory presets and the controls a measurement greys.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Fennick/tests/FennickTesting.h"

namespace {

using namespace fennick;
using Link = FennickTest::Link;

// A control that enters one value on a press, as the editor's own controls do; it stays
// pressable whichever view the editor shows (the sender's hides the receiver's controls).
class EntryControl : public IControl {
 public:
  EntryControl(IFxBase* plug, const IBounds& bounds, int param) : IControl(plug, bounds, param, IBlendSpec(1, 1.0f)) {}
  void SetHidden(bool) override {}
  void HandlePress(int, int, const IMouseKeys&) override {
    value = target;
    RefreshValue(true);
  }
  bool Paint(IGraphics*) override { return true; }
  double target = 1;
};

constexpr int kCell = 20, kPerRow = 10;

class FennickPresses : public ProductEditorTest<FennickTest> {
 public:
  FennickPresses() : ProductEditorTest({100, 50, 424, 610}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 512);
    for (int index = 0; index < kNumParams + 5; ++index) {
      const IBounds cell((index % kPerRow) * kCell, (index / kPerRow) * kCell, (index % kPerRow + 1) * kCell,
                         (index / kPerRow + 1) * kCell);
      controlOf[index] = graphics->AddControl(index < kNumParams
                                                  ? static_cast<IControl*>(new EntryControl(plugin.get(), cell, index))
                                                  : new IInvisibleClickControl(plugin.get(), cell, index));
    }
    Open();
  }
  // The user's press entering the plain value, with Shift or Control held when asked.
  void PressEntering(int index, double plain, bool shift = false, bool control = false) {
    if (index < kNumParams)
      static_cast<EntryControl*>(Control(controlOf[index]))->target = plugin->ParameterAt(index)->PlainToNormalized(plain);
    Hold(platform::kKeyControl, control);
    ClickOn(controlOf[index], platform::MouseButton::Left, shift);
    Hold(platform::kKeyControl, false);
  }
  void ClickCode(int code, bool shift) { ClickOn(controlOf[code], platform::MouseButton::Left, shift); }
  // The instance as it was made: its values, and nothing measured or pressed.
  void Restart(const IStateBuffer& initial) {
    ASSERT_EQ(plugin->LoadChunk(initial), initial.Size());
    Fennick& p = *plugin;
    p.preLevel = p.preMax = p.postLevel = p.preRel = p.preMaxRel = 0;
    p.diffRatio = 1;
    for (int& countdown : p.buttonCountdown) countdown = 0;
  }
  static double Db(double gain) { return 20 * std::log10(gain); }

  int controlOf[kNumParams + 5] = {};
};

// Each rule from the editor makes its change; the same value from a host leaves it undone.
TEST_F(FennickPresses, EditorRulesActOnTheUsersPressAlone) {
  struct Case {
    const char* what;
    int index;
    double value;
    bool control;
    std::function<void(Fennick&)> prepare;
    std::function<void(Fennick&, bool fromEditor)> check;
  };
  const auto manual = [this](Fennick& p) { SetFromHost(kMatchMode, kManualMatch), (void)p; };
  const Case cases[] = {
      {"ResetPreGainDiff", kResetPreGainDiff, 1, false, [this](Fennick&) { SetFromHost(kPreGainDiffStore, -6); },
       [](Fennick& p, bool editor) {
         EXPECT_EQ(p.ParameterAt(kPreGainDiffStore)->value, editor ? 0 : -6);
         EXPECT_EQ(p.preGainLin == 1, editor);
         EXPECT_EQ(p.buttonCountdown[kButtonResetPreGainDiff], editor ? 24000 : 0);
       }},
      // The pre-gain moves by the pre-FX maximum over the reference, with Control by the current
      // level.
      {"BalancePreGainDiff", kBalancePreGainDiff, 1, false,
       [](Fennick& p) { p.preMax = 0.5, p.preMaxRel = 2, p.preLevel = 0.1, p.preRel = 0.25; },
       [](Fennick& p, bool editor) {
         EXPECT_NEAR(p.ParameterAt(kPreGainDiffStore)->value, editor ? Db(2) : 0, 1e-9);
         EXPECT_NEAR(p.preGainLin, editor ? 2 : 1, 1e-12);
         EXPECT_EQ(p.preMax, editor ? 0 : 0.5);  // the levels start afresh
       }},
      {"BalancePreGainDiff with Control", kBalancePreGainDiff, 1, true,
       [](Fennick& p) { p.preMax = 0.5, p.preMaxRel = 2, p.preLevel = 0.1, p.preRel = 0.25; },
       [](Fennick& p, bool editor) { EXPECT_NEAR(p.ParameterAt(kPreGainDiffStore)->value, editor ? Db(0.25) : 0, 1e-9); }},
      // Nothing measured: no pre-gain of 0 (-144 dB) is made.
      {"BalancePreGainDiff on silence", kBalancePreGainDiff, 1, false, [](Fennick&) {},
       [](Fennick& p, bool) {
         EXPECT_EQ(p.ParameterAt(kPreGainDiffStore)->value, 0);
         EXPECT_EQ(p.preGainLin, 1);
       }},
      {"ResetGainDiff in manual mode", kResetGainDiff, 1, false,
       [&](Fennick& p) { manual(p), SetFromHost(kGainDiffStore, 4.5); },
       [](Fennick& p, bool editor) { EXPECT_EQ(p.ParameterAt(kGainDiffStore)->value, editor ? 0 : 4.5); }},
      {"ResetGainDiff in auto mode", kResetGainDiff, 1, false, [this](Fennick&) { SetFromHost(kGainDiffStore, 4.5); },
       [](Fennick& p, bool) { EXPECT_EQ(p.ParameterAt(kGainDiffStore)->value, 4.5); }},
      {"BalanceGainDiff in manual mode", kBalanceGainDiff, 1, false,
       [&](Fennick& p) { manual(p), p.preLevel = 0.2, p.postLevel = 0.1, p.diffRatio = 0.5; },
       [](Fennick& p, bool editor) {
         EXPECT_NEAR(p.ParameterAt(kGainDiffStore)->value, editor ? Db(0.5) : 0, 1e-9);
         EXPECT_EQ(p.buttonCountdown[kButtonBalanceGainDiff], editor ? 24000 : 0);
       }},
      // A silent side gives no number to match: no +-100 dB gain.
      {"BalanceGainDiff on a silent side", kBalanceGainDiff, 1, false,
       [&](Fennick& p) { manual(p), p.preLevel = 0.2, p.postLevel = 0, p.diffRatio = 1e-5 / 0.2; },
       [](Fennick& p, bool) { EXPECT_EQ(p.ParameterAt(kGainDiffStore)->value, 0); }},
      {"ResetSenderRMSDB", kResetSenderRms, 1, false, [](Fennick& p) { p.preMax = 0.3; },
       [](Fennick& p, bool editor) { EXPECT_EQ(p.preMax, editor ? 0 : 0.3); }},
      // Sto fills the current snapshot with the gain and drive; the snapshot's parameters show it.
      {"Sto", kSto, 1, false,
       [this](Fennick&) { SetFromHost(kSnapShot, 2), SetFromHost(kGainDiffStore, -2.5), SetFromHost(kDriveFX, 3); },
       [](Fennick& p, bool editor) {
         EXPECT_EQ(p.ParameterAt(StoreSetFlag(2))->value, editor ? 1 : 0);
         EXPECT_EQ(p.ParameterAt(StorePostGain(2))->value, editor ? -2.5 : 0);
         EXPECT_EQ(p.ParameterAt(StoreDrive(2))->value, editor ? 3 : 0);
       }},
      {"Clr", kClr, 1, false,
       [this](Fennick&) {
         SetFromHost(kSnapShot, 1), SetFromHost(StoreSetFlag(1), 1), SetFromHost(StorePostGain(1), 7);
         SetFromHost(StoreDrive(1), -4);
       },
       [](Fennick& p, bool editor) {
         EXPECT_EQ(p.ParameterAt(StoreSetFlag(1))->value, editor ? 0 : 1);
         EXPECT_EQ(p.ParameterAt(StorePostGain(1))->value, editor ? 0 : 7);
         EXPECT_EQ(p.ParameterAt(StoreDrive(1))->value, editor ? 0 : -4);
         EXPECT_EQ(p.stored[1], editor ? 0 : 1);
       }},
      // Choosing a snapshot recalls its gain and drive, stored or not (zeros then).
      {"SnapShot", kSnapShot, 3, false,
       [this](Fennick&) {
         SetFromHost(StorePostGain(3), -9), SetFromHost(StoreDrive(3), 6), SetFromHost(kGainDiffStore, 1);
       },
       [](Fennick& p, bool editor) {
         EXPECT_EQ(p.ParameterAt(kGainDiffStore)->value, editor ? -9 : 1);
         EXPECT_EQ(p.ParameterAt(kDriveFX)->value, editor ? 6 : 0);
         EXPECT_EQ(p.snapshot, 3);
       }},
      {"SnapShot never stored", kSnapShot, 1, false,
       [this](Fennick&) { SetFromHost(kGainDiffStore, 5), SetFromHost(kDriveFX, 2); },
       [](Fennick& p, bool editor) {
         EXPECT_EQ(p.ParameterAt(kGainDiffStore)->value, editor ? 0 : 5);
         EXPECT_EQ(p.ParameterAt(kDriveFX)->value, editor ? 0 : 2);
       }},
  };
  const IStateBuffer initial = ChunkOf(*plugin);
  for (bool fromEditor : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (fromEditor ? " from the editor" : " from a host"));
      Restart(initial);
      c.prepare(*plugin);
      if (fromEditor)
        PressEntering(c.index, c.value, false, c.control);
      else
        SetFromHost(c.index, c.value);
      c.check(*plugin, fromEditor);
    }
  }
}

// A Shift edit reaches the slots of every other channel as one record, never the own pair's;
// without Shift, or from a host, nothing is sent.
TEST_F(FennickPresses, ShiftEditsAreBroadcastToTheOtherChannels) {
  FennickPtr receiver = Make(), other = Make();  // the partner on channel 1, a sender on 2
  struct Case {
    int pressed;
    double value;
    int carried;  // the index the other pairs receive
  };
  const Case cases[] = {{kActive, 0, kActive},
                        {kDriveFX, -7.5, kDriveFX},
                        {kABFX, 0, kABFX},
                        {kMatchMode, 2, kMatchMode},
                        {kDeltaMonitor, 1, kDeltaMonitor},
                        {kDisableStorage, 1, kDisableStorage},
                        {kResetPreGainDiff, 1, kResetPreGainDiff},
                        {kBalancePreGainDiff, 1, kBalancePreGainDiff},
                        {kResetSenderRms, 1, kResetSenderRms},
                        {kSenderRmsCurrent, 1, kResetSenderRms},
                        {kResetGainDiff, 1, kResetGainDiff},
                        {kBalanceGainDiff, 1, kBalanceGainDiff}};
  const auto clearAll = [] {
    for (CLinkChannel& slot : Table().slots) slot.ClearBroadcast(slot.PendingBroadcast());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plugin->ParameterAt(c.pressed)->name);
    clearAll();
    PressEntering(c.pressed, c.value, false);
    SetFromHost(c.pressed, c.value);
    for (int channel : {0, 1, 2, 256}) EXPECT_EQ(Table().LinkChannelAt(channel).PendingBroadcast().index, -1);
    PressEntering(c.pressed, c.value, true);
    for (int channel : {0, 2, 3, 256}) {
      const LinkBroadcast read = Table().LinkChannelAt(channel).PendingBroadcast();
      EXPECT_EQ(read.index, c.carried) << channel;
      EXPECT_EQ(read.value, plugin->ParameterAt(c.carried)->value) << channel;
    }
    EXPECT_EQ(other->PendingBroadcast().index, c.carried);
    EXPECT_EQ(receiver->PendingBroadcast().index, -1);
    EXPECT_EQ(Table().LinkChannelAt(1).PendingBroadcast().index, -1);
  }
  clearAll();
  // Parameters that are no broadcast's stay with the instance, Shift or not.
  for (int index : {kRefLevel, kInverseMatch, kLatency}) PressEntering(index, 1, true);
  for (const CLinkChannel& slot : Table().slots) EXPECT_EQ(slot.PendingBroadcast().index, -1);
}

TEST_F(FennickPresses, TheUsersChannelChoiceAndAutolink) {
  FennickPtr receiver = Make(), second = Make();  // second: a sender on channel 2
  // A channel chosen in the editor is kept even when another sender is on it.
  PressEntering(kLinkChannel, 2);
  EXPECT_EQ(LinkOf(*plugin), (Link{kSender, 2}));
  EXPECT_EQ(Table().LinkChannelAt(2).senderCount.load(), 2);
  EXPECT_EQ(Table().LinkChannelAt(2).redirectChannel.load(), 0);
  // Autolink: the channel above every one senders took; with Shift, nothing.
  PressEntering(kLinkChannelSet, 1, true);
  EXPECT_EQ(LinkOf(*plugin), (Link{kSender, 2}));
  PressEntering(kLinkChannelSet, 1);
  EXPECT_EQ(LinkOf(*plugin), (Link{kSender, 3}));
  EXPECT_EQ(Table().HighestChannel(kSender), 3);
  // A host's press of the button moves nothing.
  SetFromHost(kLinkChannelSet, 0);
  SetFromHost(kLinkChannelSet, 1);
  EXPECT_EQ(LinkOf(*plugin), (Link{kSender, 3}));
  // At the top the parameter holds the channel at 256.
  SetFromHost(kLinkChannel, 256);
  PressEntering(kLinkChannelSet, 1);
  EXPECT_EQ(LinkOf(*plugin), (Link{kSender, 256}));
  // The user's role change takes the lowest channel free for the new role.
  PressEntering(kMode, kReceiver);
  EXPECT_EQ(LinkOf(*plugin), (Link{kReceiver, 2}));
  EXPECT_EQ(Table().LinkChannelAt(256).senderCount.load(), 0);
}

// Shift and a click on the title: "preset.txt" in the product's folder, written by the
// background tick.
TEST_F(FennickPresses, TheTitlesShiftClickWritesThePresetSourceDump) {
  const std::string folder = plugin->ProductDataFolder().Get();
  const std::string path = folder + "preset.txt";
  const auto read = [&] {
    plugin->HelperThreadTick();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ClickCode(kClickTitle, false);
  EXPECT_EQ(read(), "");
  ClickCode(kClickTitle, true);
  const std::string dump = read();
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = dump.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(dump.substr(start, end - start));
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(dump.find('\r'), std::string::npos);
  const std::string t7(7, '\t'), t4(4, '\t');
  EXPECT_EQ(lines[0], "MakePresetFromNamedParams(\"xxx\",");
  EXPECT_EQ(lines[1], t7 + "25,");
  EXPECT_EQ(lines[2], t7 + "kMode," + t4 + "0,");
  EXPECT_EQ(lines[3], t7 + "kLinkChannel," + t4 + "1,");
  EXPECT_EQ(lines[6], t7 + "kRMS_Window," + t4 + "3000,");
  EXPECT_EQ(lines[8], t7 + "kRefLevel," + t4 + "-18.0,");
  EXPECT_EQ(lines[9], t7 + "kDriveFX," + t4 + "0.0,");
  EXPECT_EQ(lines[26], t7 + "kStoreDrive3," + t4 + "0.0");
  EXPECT_EQ(lines[27], t7 + ");");

  // A second dump replaces the first.
  SetFromHost(kDriveFX, -2.3);
  ClickCode(kClickTitle, true);
  EXPECT_NE(read().find(t7 + "kDriveFX," + t4 + "-2.3,\n"), std::string::npos);

  // A folder that cannot take the file (here a file in its place, which no permission lets
  // through) gets nothing.
  std::string bare = folder;
  bare.pop_back();
  std::filesystem::remove_all(bare);
  std::ofstream(bare) << "not a folder";
  ClickCode(kClickTitle, true);
  plugin->HelperThreadTick();
  EXPECT_TRUE(std::filesystem::is_regular_file(bare));
  EXPECT_FALSE(std::filesystem::exists(path));
  std::filesystem::remove(bare);
}

// Both presets hold the instance's values of its construction, role and channel among them:
// recalling one brings the instance back to where it started.
TEST_F(FennickPresses, FactoryPresetsRecallTheRoleAndChannelOfConstruction) {
  EXPECT_STREQ(plugin->PresetName(0), "Default");
  EXPECT_STREQ(plugin->PresetName(1), "Full Reset");
  for (int preset : {0, 1}) {
    SetFromHost(kLinkChannel, 9);
    SetFromHost(kRefLevel, -30);
    ASSERT_TRUE(plugin->SelectPreset(preset, false));
    EXPECT_EQ(LinkOf(*plugin), (Link{kSender, 1}));
    EXPECT_EQ(plugin->ParameterAt(kRefLevel)->value, -18);
    EXPECT_EQ(plugin->refLevelDb, -18);
  }
}

// A latency measurement greys the controls of the link and the match, and only those.
TEST_F(FennickPresses, LinkControlsGreyAsAGroup) {
  for (bool greyed : {true, false}) {
    plugin->SetLinkControlsGreyed(greyed);
    for (int index = 0; index < kNumParams; ++index) {
      const bool member = index <= kInverseMatch || index == kDeltaMonitor || index == kSnapShot ||
                          index == kDisableStorage || index >= kLinkChannelSet;
      EXPECT_EQ(Control(controlOf[index])->greyed, greyed && member) << index;
    }
  }
  // The tooltip switch reaches the editor on its tick.
  SetFromHost(kToggleTooltips, 0);
  Ticks(2);
  EXPECT_FALSE(graphics->tooltips);
  SetFromHost(kToggleTooltips, 1);
  Ticks(2);
  EXPECT_TRUE(graphics->tooltips);
}

}  // namespace
