// The editor's controls against the layout (class, place, parameter, image and tooltip of each,
// strip by strip), the two groups in one place, the send panel, the meters and channel-active
// overlays from the meter tick, and the editor opened and closed while audio runs. One test saves
// pictures of it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/testing/ControlRows.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Ulvandor/UlvandorEditorLayout.h"
#include "products/Ulvandor/controls/IExtPresetMenu1New.h"
#include "products/Ulvandor/tests/UlvandorTesting.h"

using namespace ulvandor;
using editor_testing::ControlRow;
using product_signals::Set;

namespace {

constexpr int kNone = -1;
constexpr int kGlobalControls = 23, kControlsPerStrip = 16;

#define BITMAP(x, y, img, tip) {typeid(IBitmapControl), x, y, 0, 0, kNone, kNone, img, tip}
#define CONTROL(type, x, y, p, img, tip) {typeid(type), x, y, 0, 0, p, kNone, img, tip}
using Knob = IKnobMultiControlText_New;
using Stepped = IKnobMultiControlText_Stepped;

const ControlRow kGlobalRows[] = {
    BITMAP(0, 0, kImgBackground, ""),
    BITMAP(0, 0, kImgSendBackground, ""),
    {typeid(IMyHelpMenuExt), 604, 5, 864, 41, kNone, kNone, kNone, "Info"},
    {typeid(IExtPresetMenu1New), 339, 14, 573, 36, kNone, kNone, kNone, "Preset menu"},
    CONTROL(IMyPopupMenu, 18, 33, kPluginMode, kNone, "Internal Mixer, external Mixer, Send 1-16"),
    CONTROL(ISwitchControl, 124, 86, kPreFilterActive, kNone, "Channel CCITT/ITU-T pre-filter, off/on"),
    CONTROL(IMyPopupMenu, 802, 182, kChannelCount, kNone, "Max active channels"),
    CONTROL(ISwitchControl, 790, 228, kGroupNumber, kNone, "Display mix group 1-8/9-16"),
    CONTROL(IMyPopupMenu, 115, 33, kPreDelayMode, kNone, "Mix predelay, off/on"),
    CONTROL(Stepped, 320, 61, kNoiseGateDb, kImgSettingKnob, "Channel noise gate, dbFS"),
    CONTROL(IMyPopupMenu, 18, 80, kMixMode, kNone, "Mix mode: off/auto/auto balanced/priority"),
    CONTROL(Stepped, 418, 61, kModeratorAttDb, kImgSettingKnob, "Moderator attenuation, dB"),
    CONTROL(Knob, 561, 61, kAttack, kImgSettingKnob, "Mix envelope attack time, ms"),
    CONTROL(Knob, 660, 61, kHold, kImgSettingKnob, "Mix envelope hold time, ms"),
    CONTROL(Knob, 758, 61, kRelease, kImgSettingKnob, "Mix envelope release time, ms"),
    CONTROL(Knob, 221, 61, kBalanceStrength, kImgGainKnob, "Mixing balance strength, weak/normal/strong"),
    CONTROL(ISwitchControl, 812, 126, kWriteAutomation, kNone, "Toggle automation data, off/on"),
    CONTROL(Stepped, 803, 271, kMainVolumeDb, kImgGainKnob, "Main volume, dB"),
    BITMAP(809, 355, kImgMeter, ""),
    BITMAP(809, 355, kImgMeterMaximum, "Main output meter"),
    BITMAP(828, 355, kImgMeter, ""),
    BITMAP(828, 355, kImgMeterMaximum, "Main output meter"),
    BITMAP(67, 430, kImgGroupOverlay, ""),
};
static_assert(std::size(kGlobalRows) == kGlobalControls);

// Channel i's sixteen, in the order they are made, in its column.
std::vector<ControlRow> StripRows(int i) {
  const int x = (i % 8) * 97;
  auto p = [i](int offset) { return ChannelParameterIndex(i, offset); };
  return {
      CONTROL(ISwitchControl, x + 14, 297, p(kModOffset), kNone, "Channel moderator mode, off/on"),
      CONTROL(ISwitchControl, x + 67, 483, p(kMonoOffset), kNone, "Channel mono signal, off/on"),
      CONTROL(ISwitchControl, x + 67, 355, p(kMuteOffset), kNone, "Channel mute, off/on"),
      CONTROL(ISwitchControl, x + 67, 386, p(kSoloOffset), kNone, "Channel solo, off/on"),
      CONTROL(ISwitchControl, x + 67, 513, p(kBypassOffset), kNone, "Channel bypass, off/on"),
      CONTROL(Stepped, x + 27, 127, p(kPreGainOffset), kImgGainKnob, "Channel pre gain, dB"),
      CONTROL(Stepped, x + 27, 183, p(kWeightOffset), kImgGainKnob, "Channel weight, dB"),
      CONTROL(Knob, x + 27, 237, p(kPanOffset), kImgGainKnob, "Channel pan position, L/C/R"),
      BITMAP(x + 23, 355, kImgMeter, ""),
      BITMAP(x + 23, 355, kImgMeterMaximum, ""),
      BITMAP(x + 23, 355, kImgMeterThreshold, "Channel input meter"),
      BITMAP(x + 42, 355, kImgMeter, ""),
      BITMAP(x + 42, 355, kImgMeterMaximum, ""),
      BITMAP(x + 42, 355, kImgMeterThreshold, "Channel output meter"),
      BITMAP(x + 64, 300, kImgPriorityLed, "Channel priority"),
      BITMAP(x + 4, 117, kImgChannelOverlay, ""),
  };
}

#undef BITMAP
#undef CONTROL

class UlvandorEditor : public ProductEditorTest<UlvandorFixture> {
 public:
  UlvandorEditor() : ProductEditorTest({100, 50, 1100, 700}) {}

  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 480);
    Set(*plugin, kAttack, 0.01);
    Set(*plugin, kRelease, 0.01);
    Open();
  }
  // The frame of its image a bitmap control shows.
  int Frame(int index) const {
    const auto* bitmap = static_cast<const IBitmapControl*>(Control(index));
    return int(std::lround((bitmap->image.frames - 1) * bitmap->value)) + 1;
  }
  bool Shown(int index) const { return !Control(index)->hidden; }
  // The controls not hidden, in list order.
  std::vector<int> ShownControls() const {
    std::vector<int> shown;
    for (int i = 0; i < graphics->ControlCount(); ++i)
      if (Shown(i)) shown.push_back(i);
    return shown;
  }
  int StripControl(int channel, int n) const { return kGlobalControls + kControlsPerStrip * channel + n; }
  // Seconds of a constant on both inputs, a block at a time, then two editor ticks.
  void Play(double seconds, double level) {
    product_signals::RunBlocks(*plugin, product_signals::Channels(2, std::vector<double>(size_t(seconds * 48000), level)), 2, 480);
    Ticks(2);
  }
};

}  // namespace

TEST_F(UlvandorEditor, EveryControlHasItsClassPlaceParameterImageAndTooltip) {
  ASSERT_EQ(graphics->ControlCount(), kGlobalControls + kChannels * kControlsPerStrip);
  editor_testing::ExpectControlsAsRows(*graphics, 0, kGlobalRows, EditorImages(), 1);
  for (int i = 0; i < kChannels; ++i) {
    SCOPED_TRACE("channel " + std::to_string(i + 1));
    editor_testing::ExpectControlsAsRows(*graphics, StripControl(i, 0), StripRows(i), EditorImages(), 1);
    const ChannelControls& c = plugin->channelControls[i];
    EXPECT_EQ(c.Indices(), (std::array<int, 8>{StripControl(i, 15), StripControl(i, 8), StripControl(i, 9),
                                               StripControl(i, 10), StripControl(i, 11), StripControl(i, 12),
                                               StripControl(i, 13), StripControl(i, 14)}));
  }
  // The menus and switches show their images' frames one value each.
  const std::pair<int, int> framed[] = {{4, kImgPluginMode}, {6, kImgChannelCount}, {8, kImgPreDelay},
                                        {10, kImgMixMode},   {5, kImgSpeechButton}, {7, kImgGroupButton}};
  for (auto [index, id] : framed) {
    const IControl* c = Control(index);
    EXPECT_EQ(FindEditorImage(id)->frames, int(plugin->ParameterAt(c->paramIndex)->maximum) + 1) << index;
  }
  for (int id : {kImgMeter, kImgMeterMaximum, kImgMeterThreshold}) EXPECT_EQ(FindEditorImage(id)->frames, 61);
  // Every one of the 24 images embedded at the size of its file.
  ASSERT_EQ(EditorImages().size(), 24u);
  for (const EditorImage& entry : EditorImages()) {
    const ISkinImage image = graphics->LoadSkinImageCached(entry.id, entry.name, entry.frames);
    ASSERT_NE(image.bitmap, nullptr) << entry.name;
    EXPECT_EQ(image.bitmap->Width(), entry.width) << entry.name;
    EXPECT_EQ(image.bitmap->Height(), entry.height) << entry.name;
  }
  EXPECT_EQ(static_cast<const IMyHelpMenuExt*>(Control(2))->tooltipIndex, kToolTips);
  EXPECT_TRUE(graphics->tooltips);
  EXPECT_TRUE(graphics->hoverHandling);
  SetFromHost(kToolTips, 0);
  Ticks(2);
  EXPECT_FALSE(graphics->tooltips);
}

// "9 - 16" shows channels 9 to 16 where 1 to 8 were and the overlay's second frame; a send mode
// (of slots 1 to 8 or 9 to 16) shows the send background, the mode menu and the help menu alone;
// the mixer comes back as it was. A host's change on another thread is laid out by the next tick.
TEST_F(UlvandorEditor, GroupsShareTheirPlacesAndSendModesShowTheSendPanel) {
  const std::vector<int> mixer = ShownControls();
  for (int k = 0; k < kChannels; ++k)
    for (int n = 0; n < kControlsPerStrip; ++n)
      EXPECT_EQ(Shown(StripControl(k, n)), k < 8) << k << " " << n;
  EXPECT_FALSE(Shown(plugin->editorControls.sendBackground));
  EXPECT_EQ(Frame(plugin->editorControls.groupOverlay), 1);

  SetFromHost(kGroupNumber, 1);
  for (int k = 0; k < kChannels; ++k)
    for (int n = 0; n < kControlsPerStrip; ++n) {
      EXPECT_EQ(Shown(StripControl(k, n)), k >= 8) << k << " " << n;
      EXPECT_EQ(Control(StripControl(k, n))->drawBounds, Control(StripControl(k % 8, n))->drawBounds);
    }
  EXPECT_EQ(Frame(plugin->editorControls.groupOverlay), 2);
  for (int side : {0, 1}) EXPECT_TRUE(Shown(plugin->editorControls.mainMeter[side]));

  const std::vector<int> sendPanel = {plugin->editorControls.sendBackground, 2, BoundTo(kPluginMode)};
  for (int mode : {kFirstSendMode + 1, kFirstSendMode + 11, int(kLastSendMode)}) {
    SetFromHost(kPluginMode, mode);
    EXPECT_EQ(ShownControls(), sendPanel) << mode;
  }
  SetFromHost(kPluginMode, kExtMixer);
  SetFromHost(kGroupNumber, 0);
  EXPECT_EQ(ShownControls(), mixer);

  std::thread([&] { plugin->SetParameterFromHost(kPluginMode, plugin->ParameterAt(kPluginMode)->PlainToNormalized(5)); })
      .join();
  EXPECT_EQ(ShownControls(), mixer);
  Ticks(2);
  EXPECT_EQ(ShownControls(), sendPanel);
}

// Levels at -60 dB or below show the meters' first frame, 0 dB and above the last, a frame a dB
// between (a constant reads 4 dB above its value: the VU reference); the gate's threshold stands
// on the input's mark, none on the output's; the priority LED shows the gain.
TEST_F(UlvandorEditor, MetersShowTheLevelsInDecibels) {
  Set(*plugin, kPreFilterActive, 0);  // the speech band would take the constant away
  Set(*plugin, kChannelCount, 0);
  Set(*plugin, kMixMode, kMixOff);
  const struct {
    double level;
    int frame;
  } cases[] = {{2.0, 61}, {0.631, 61}, {0.1, 45}, {0.01, 25}, {0.0005, 1}, {0.0, 1}};
  const ChannelControls& c = plugin->channelControls[0];
  for (const auto& [level, frame] : cases) {
    SCOPED_TRACE(level);
    Play(1.5, level);
    EXPECT_EQ(Frame(c.inputMeter), frame);
    EXPECT_EQ(Frame(c.outputMeter), frame);
    EXPECT_EQ(Frame(plugin->editorControls.mainMeter[0]), frame);
    EXPECT_EQ(Frame(plugin->editorControls.mainMeter[1]), frame);
  }
  Play(0.1, 0.1);
  EXPECT_EQ(Frame(c.inputMaximum), 45);
  EXPECT_EQ(Frame(c.inputThreshold), 1);  // -90 dB
  SetFromHost(kNoiseGateDb, -30);
  Play(0.1, 0.1);
  EXPECT_EQ(Frame(c.inputThreshold), 31);
  EXPECT_EQ(Frame(c.outputThreshold), 1);
  EXPECT_NEAR(Control(c.priorityLed)->value, 1.0, 1e-6);  // one channel, mixed at unity
  EXPECT_EQ(Frame(plugin->channelControls[1].inputMeter), 1);
}

// With four channels counted, channels 5 to 8 stay at 0 and veiled while 1 to 4 take part in
// "Int. Mixer"; in "Ext. Mixer" a channel's veil lifts only while its sender delivers.
TEST_F(UlvandorEditor, OverlaysMarkTheChannelsThatTakeNoPart) {
  Set(*plugin, kPreFilterActive, 0);
  Set(*plugin, kChannelCount, 3);
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(Shown(plugin->channelControls[k].activeOverlay)) << k;
  Play(0.3, 0.5);
  for (int k = 0; k < 8; ++k) {
    const ChannelControls& c = plugin->channelControls[k];
    EXPECT_EQ(Shown(c.activeOverlay), k >= 4) << k;
    if (k < 4) continue;
    for (int index : {c.inputMeter, c.inputMaximum, c.inputThreshold, c.outputMeter, c.outputMaximum, c.priorityLed})
      EXPECT_EQ(Control(index)->value, 0.0) << k;
  }
  EXPECT_GT(Frame(plugin->channelControls[0].inputMeter), 50);

  SetFromHost(kPluginMode, kExtMixer);
  auto sender = Make();
  sender->IFxWrapper::Setup(48000, 480);
  Set(*sender, kPluginMode, kFirstSendMode + 1);  // channel 2's slot
  auto run = [&](bool sending) {
    for (int block = 0; block < 40; ++block) {
      std::vector<double> in(480, 0.5), out0(480), out1(480);
      double* inputs[] = {in.data(), in.data()};
      double* outputs[] = {out0.data(), out1.data()};
      if (sending) sender->ProcessDoubleBlock(inputs, 2, outputs, 2, 480);
      plugin->ProcessDoubleBlock(inputs, 2, outputs, 2, 480);
    }
    Ticks(2);
  };
  run(true);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Shown(plugin->channelControls[k].activeOverlay), k != 1) << k;
  EXPECT_GT(Frame(plugin->channelControls[1].inputMeter), 50);
  run(false);
  EXPECT_TRUE(Shown(plugin->channelControls[1].activeOverlay));
  // Shown again, the first group's overlays take the last states without more audio; the
  // second group's are all beyond the count.
  run(true);
  SetFromHost(kGroupNumber, 1);
  Ticks(2);
  for (int k = 8; k < 16; ++k) EXPECT_TRUE(Shown(plugin->channelControls[k].activeOverlay)) << k;
  SetFromHost(kGroupNumber, 0);
  Ticks(2);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Shown(plugin->channelControls[k].activeOverlay), k != 1) << k;
}

// Open and close, the meter tick storing values and overlay states meanwhile, the modes and
// groups changing while the editor paints.
TEST_F(UlvandorEditor, OpensAndClosesWhileAudioRuns) {
  plugin->IFxWrapper::Setup(48000, 256);
  plugin->SetActive(true);
  int n = 0;
  RepeatWhileAudioRuns([&] {
    Close();
    ASSERT_NO_FATAL_FAILURE(Open());
    SetFromHost(kPluginMode, n % 3 == 2 ? kFirstSendMode : n % 3);
    SetFromHost(kGroupNumber, n % 2);
    SetFromHost(kChannelCount, n % 16);
    Ticks(3);
    Drag(48, 140, 0, 4);
    ++n;
  });
}

// Pictures for a look: the mixer with each group under a signal of its own level per channel, and
// a send.
TEST_F(UlvandorEditor, PaintsTheWholeEditor) {
  SetFromHost(kPluginMode, kExtMixer);
  SetFromHost(kChannelCount, 13);
  SetFromHost(kNoiseGateDb, -42);
  std::vector<UlvandorPtr> senders;
  for (int k = 0; k < 14; ++k) {
    senders.push_back(Make());
    senders.back()->IFxWrapper::Setup(48000, 480);
    Set(*senders.back(), kPluginMode, kFirstSendMode + k);
  }
  for (int block = 0; block < 60; ++block) {
    std::vector<double> out0(480), out1(480);
    double* outputs[] = {out0.data(), out1.data()};
    for (int k = 0; k < 14; ++k) {
      std::vector<double> in = product_signals::Tone(480, 200.0 + 70 * k, std::pow(10.0, -(2.5 * k + 3) / 20));
      if (k % 5 == 3) std::fill(in.begin(), in.end(), 0.0);
      double* inputs[] = {in.data(), in.data()};
      senders[size_t(k)]->ProcessDoubleBlock(inputs, 2, outputs, 2, 480);
    }
    double* silence[] = {out0.data(), out1.data()};
    plugin->ProcessDoubleBlock(silence, 2, outputs, 2, 480);
  }
  Ticks(2);
  EXPECT_TRUE(SavePicture("ulvandor_group1.png"));
  SetFromHost(kGroupNumber, 1);
  Ticks(2);
  EXPECT_TRUE(SavePicture("ulvandor_group2.png"));
  SetFromHost(kPluginMode, kFirstSendMode + 2);
  EXPECT_TRUE(SavePicture("ulvandor_send.png"));
  EXPECT_EQ(graphics->DrawBitmap()->Width(), 875);
}
