// The editor: one fixed skin of 875 x 580 pixels whose controls are all made once, at
// construction; the plug-in mode and the displayed group only hide and show them, and the
// refresh tick shows what the meter tick of the audio thread published.
#include <algorithm>
#include <cmath>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "products/Ulvandor/Ulvandor.h"
#include "products/Ulvandor/UlvandorEditorLayout.h"
#include "products/Ulvandor/controls/IExtPresetMenu1New.h"

using namespace ulvandor;

namespace {

constexpr const char* kManualAddress = "https://www.quenfield.com/ulvandor/manual";
constexpr const char* kChangeLogAddress = "https://www.quenfield.com/ulvandor/changes";
constexpr int kMaxPresetNameLength = 20;
// End, inclusive, of the index run that UpdateModeLayout hides in a send mode, which starts at
// kChannelCount. The loop relies on the parameters' order: a global one placed behind this would
// escape it.
constexpr int kLastGlobalParameter = kMainVolumeDb;

// Each entry gives identifier, file, frame count and the stored size of the whole strip. Most
// strips stack their frames: kImgPluginMode is 324 / 18 = 18 pixels a frame. The three meter
// strips run sideways, 976 / 61 = 16 pixels a frame, and their 61 frames match the 60 dB of
// MeterPosition in steps of 1 dB.
const EditorImage kImageTable[] = {
    {kImgBackground, "resources/img/background.png", 1, 875, 580},
    {kImgSendBackground, "resources/img/background1.png", 1, 875, 580},
    {kImgModButton, "resources/img/button_mod.png", 2, 42, 62},
    {kImgMuteButton, "resources/img/button_mute.png", 2, 22, 44},
    {kImgSoloButton, "resources/img/button_solo.png", 2, 22, 44},
    {kImgMonoButton, "resources/img/button_mono.png", 2, 22, 44},
    {kImgSpeechButton, "resources/img/speech.png", 2, 39, 36},
    {kImgMixMode, "resources/img/mixermode.png", 4, 73, 72},
    {kImgPluginMode, "resources/img/pluginmode.png", 18, 73, 324},
    {kImgMeter, "resources/img/led_meter_0-60db.png", 61, 976, 180},
    {kImgPriorityLed, "resources/img/led_small_prio.png", 101, 24, 2424},
    {kImgMeterMaximum, "resources/img/led_meter_0-60db_max.png", 61, 976, 180},
    {kImgMeterThreshold, "resources/img/led_meter_0-60db_set.png", 61, 976, 180},
    {kImgSettingKnob, "resources/img/KnobCntrl2.png", 101, 42, 4242},
    {kImgPreDelay, "resources/img/predelay.png", 3, 57, 54},
    {kImgPrevious, "resources/img/button_previous.png", 2, 22, 44},
    {kImgNext, "resources/img/button_next.png", 2, 22, 44},
    {kImgBypassButton, "resources/img/button_bypass.png", 2, 22, 44},
    {kImgChannelCount, "resources/img/channelnr.png", 16, 46, 288},
    {kImgGroupButton, "resources/img/group0.png", 2, 72, 54},
    {kImgGainKnob, "resources/img/KnobCntrl3.png", 101, 42, 4242},
    {kImgAutomationButton, "resources/img/automation.png", 2, 26, 52},
    {kImgGroupOverlay, "resources/img/groupnumber_ovl.png", 2, 709, 44},
    {kImgChannelOverlay, "resources/img/chactiveovl.png", 1, 92, 430},
};

// The meters' frames lie side by side.
bool SideBySide(int id) { return id == kImgMeter || id == kImgMeterMaximum || id == kImgMeterThreshold; }

// A level in dB on the meters: -60 dB and below the first frame, 0 dB and above the last.
double MeterPosition(double db) noexcept { return (std::clamp(db, -60.0, 0.0) + 60.0) / 60.0; }
// A linear envelope on the same scale: 0.1 is -20 dB and gives (60 - 20) / 60 = 0.67.
double EnvelopePosition(double envelope) noexcept {
  // 1e-3 is -60 dB, where the scale ends, so the test changes no reading and keeps zero out of the
  // logarithm. A NaN fails the comparison too and shows as 0.
  return envelope > 1e-3 ? MeterPosition(20.0 * std::log10(envelope)) : 0.0;
}

bool IsMixerMode(int mode) noexcept { return mode == kIntMixer || mode == kExtMixer; }

}  // namespace

const EditorImage* ulvandor::FindEditorImage(int id) noexcept { return FindSkinImage(kImageTable, id); }
std::span<const EditorImage> ulvandor::EditorImages() noexcept { return kImageTable; }

// Adds the controls of both modes and of all sixteen channels, whatever the settings are now;
// UpdateModeLayout then picks what is visible. Controls bound to a parameter are found again by
// its index, so just the others have their AddControl result kept, in editorControls and
// channelControls.
void Ulvandor::BuildEditorLayout(IGraphics* graphics) {
  if (!graphics) return;
  const IArgbColour ink(255, 0xc5, 0xc6, 0xc7), knobColour(255, 0x13, 0x16, 0x1a);
  IFontStyle knobText(13, &ink, "Verdana");
  IFontStyle presetText(15, &ink, "Verdana");
  auto image = [graphics](int id) {
    // The entry is used without a null check in the meter branch: the three identifiers that
    // SideBySide accepts must stay in kImageTable.
    const EditorImage* entry = FindEditorImage(id);
    return SideBySide(id) ? graphics->LoadSkinImageCached(id, entry->name, entry->frames, true)
                          : LoadCachedSkinImage(*graphics, kImageTable, id);
  };
  auto add = [graphics](IControl* control, const char* tooltip = nullptr) {
    return graphics->AddControl(control, tooltip);
  };
  auto knob = [&](int x, int y, int index, int id, const char* tooltip) {
    return add(new IKnobMultiControlText_New(this, x, y, index, image(id), knobText, knobColour, true, 0, 4.0),
               tooltip);
  };
  // The settings in dB use this knob; the times, the strength and the pan use the plain one above.
  auto stepped = [&](int x, int y, int index, int id, const char* tooltip) {
    return add(new IKnobMultiControlText_Stepped(this, x, y, index, image(id), knobText, knobColour, true, 0, 4.0,
                                                 -1, 1.0, 0.1, 3.0),
               tooltip);
  };
  auto toggle = [&](int x, int y, int index, int id, const char* tooltip) {
    return add(new ISwitchControl(this, x, y, index, image(id)), tooltip);
  };
  auto menu = [&](int x, int y, int index, int id, const char* tooltip) {
    return add(new IMyPopupMenu(this, x, y, index, image(id)), tooltip);
  };
  auto bitmap = [&](int x, int y, int id, const char* tooltip = nullptr) {
    return add(new IBitmapControl(this, x, y, image(id)), tooltip);
  };

  // Both backgrounds fill the whole editor and come first, so that everything added later paints
  // over them. UpdateModeLayout keeps one of the two hidden.
  editorControls.background = bitmap(0, 0, kImgBackground);
  editorControls.sendBackground = bitmap(0, 0, kImgSendBackground);
  add(new IMyHelpMenuExt(this, IBounds(604, 5, 864, 41), kManualAddress, kChangeLogAddress, kToolTips), "Info");
  editorControls.presetMenu =
      add(new IExtPresetMenu1New(this, IBounds(339, 14, 573, 36), IBounds(395, 14, 573, 36), presetText, 339, 14,
                                 image(kImgPrevious), 365, 14, image(kImgNext), kMsgRebuildPresetList,
                                 kMsgSaveAsDefault, FactoryPresetCount(), ProductDataFolder().Get(), "tps", "tps",
                                 kMaxPresetNameLength, DefaultRecord(), 0),
          "Preset menu");
  menu(18, 33, kPluginMode, kImgPluginMode, "Internal Mixer, external Mixer, Send 1-16");
  toggle(124, 86, kPreFilterActive, kImgSpeechButton, "Channel CCITT/ITU-T pre-filter, off/on");
  menu(802, 182, kChannelCount, kImgChannelCount, "Max active channels");
  toggle(790, 228, kGroupNumber, kImgGroupButton, "Display mix group 1-8/9-16");
  menu(115, 33, kPreDelayMode, kImgPreDelay, "Mix predelay, off/on");
  stepped(320, 61, kNoiseGateDb, kImgSettingKnob, "Channel noise gate, dbFS");
  menu(18, 80, kMixMode, kImgMixMode, "Mix mode: off/auto/auto balanced/priority");
  stepped(418, 61, kModeratorAttDb, kImgSettingKnob, "Moderator attenuation, dB");
  knob(561, 61, kAttack, kImgSettingKnob, "Mix envelope attack time, ms");
  knob(660, 61, kHold, kImgSettingKnob, "Mix envelope hold time, ms");
  knob(758, 61, kRelease, kImgSettingKnob, "Mix envelope release time, ms");
  knob(221, 61, kBalanceStrength, kImgGainKnob, "Mixing balance strength, weak/normal/strong");
  toggle(812, 126, kWriteAutomation, kImgAutomationButton, "Toggle automation data, off/on");
  stepped(803, 271, kMainVolumeDb, kImgGainKnob, "Main volume, dB");
  editorControls.mainMeter[0] = bitmap(809, 355, kImgMeter);
  editorControls.mainMaximum[0] = bitmap(809, 355, kImgMeterMaximum, "Main output meter");
  editorControls.mainMeter[1] = bitmap(828, 355, kImgMeter);
  editorControls.mainMaximum[1] = bitmap(828, 355, kImgMeterMaximum, "Main output meter");
  editorControls.groupOverlay = bitmap(67, 430, kImgGroupOverlay);

  for (int i = 0; i < kChannels; ++i) {
    // The column repeats after eight channels: channel 1 (i = 0) and channel 9 (i = 8) both start
    // at x = 0, channels 8 and 16 at 7 * 97 = 679. Two strips therefore share each place, and one
    // of them has to be hidden.
    const int x = (i % kStripsShown) * kStripPitch;
    auto p = [i](int offset) { return ChannelParameterIndex(i, offset); };
    ChannelControls& c = channelControls[i];
    toggle(x + 14, 297, p(kModOffset), kImgModButton, "Channel moderator mode, off/on");
    toggle(x + 67, 483, p(kMonoOffset), kImgMonoButton, "Channel mono signal, off/on");
    toggle(x + 67, 355, p(kMuteOffset), kImgMuteButton, "Channel mute, off/on");
    toggle(x + 67, 386, p(kSoloOffset), kImgSoloButton, "Channel solo, off/on");
    toggle(x + 67, 513, p(kBypassOffset), kImgBypassButton, "Channel bypass, off/on");
    stepped(x + 27, 127, p(kPreGainOffset), kImgGainKnob, "Channel pre gain, dB");
    stepped(x + 27, 183, p(kWeightOffset), kImgGainKnob, "Channel weight, dB");
    knob(x + 27, 237, p(kPanOffset), kImgGainKnob, "Channel pan position, L/C/R");
    // Level, maximum and threshold are three images on the same spot, painted in this order. The
    // tooltip goes to the last, which lies on top.
    c.inputMeter = bitmap(x + 23, 355, kImgMeter);
    c.inputMaximum = bitmap(x + 23, 355, kImgMeterMaximum);
    c.inputThreshold = bitmap(x + 23, 355, kImgMeterThreshold, "Channel input meter");
    c.outputMeter = bitmap(x + 42, 355, kImgMeter);
    c.outputMaximum = bitmap(x + 42, 355, kImgMeterMaximum);
    c.outputThreshold = bitmap(x + 42, 355, kImgMeterThreshold, "Channel output meter");
    c.priorityLed = bitmap(x + 64, 300, kImgPriorityLed, "Channel priority");
    // Added last in its strip, so it covers the strip's knobs, switches and meters. Its 92 pixels
    // from x + 4 end at x + 96, inside the pitch of 97, and leave the neighbour uncovered.
    c.activeOverlay = bitmap(x + 4, 117, kImgChannelOverlay);
  }
  graphics->hoverHandling = true;
  // This sets the starting state; a later change of the parameter arrives through tooltipRequest
  // in GuiRefreshTick.
  graphics->tooltips = settings.tooltips != 0;
}

// Runs for every applied change of the plug-in mode or the group. It hides all strips and main
// meters first and then shows the one group needed, so the result does not depend on what was
// visible before.
void Ulvandor::UpdateModeLayout() {
  if (!editor) return;
  // Off the editor's thread (a host's change on its audio thread) the refresh tick lays it out.
  if (!editor->OnEditorThread()) {
    // Pairs with the acquire load in ShowEditorMeters, which calls this method again from the
    // refresh tick.
    layoutDue.store(true, std::memory_order_release);
    return;
  }
  // Cleared before the parameters are read: a change that comes in during the layout sets the flag
  // again and gets a layout of its own. Clearing it at the end could lose that request.
  layoutDue.store(false, std::memory_order_relaxed);
  // Taken from the parameter and not from settings.pluginMode, which changes under the instance
  // lock; GuiRefreshTick takes no such lock on its way here.
  const int mode = int(ParameterAt(kPluginMode)->LoadValue());
  const bool mixer = IsMixerMode(mode);
  auto hide = [this](int index, bool hidden) {
    if (IControl* c = editor->GetControl(index)) c->SetHidden(hidden);
  };
  hide(editorControls.background, !mixer);
  hide(editorControls.sendBackground, mixer);
  hide(editorControls.presetMenu, !mixer);
  hide(editorControls.groupOverlay, !mixer);
  // The main panel's controls follow the mode, except those of kToolTips, which this layout leaves
  // as they are in either mode.
  for (int index = kChannelCount; index <= kLastGlobalParameter; ++index)
    if (index != kToolTips) editor->SetParameterControlsHidden(index, !mixer);
  // Both groups go, since they lie on top of each other. In a send mode nothing brings them back
  // below.
  for (int index = kFirstChannelParameter; index < kDummy; ++index) editor->SetParameterControlsHidden(index, true);
  for (const ChannelControls& c : channelControls)
    for (int index : c.Indices()) hide(index, true);
  for (int side = 0; side < 2; ++side) {
    hide(editorControls.mainMeter[side], true);
    hide(editorControls.mainMaximum[side], true);
  }
  if (mixer) ShowChannelGroup(false);
  // The overlays just shown take the newest states at once, whether or not audio runs.
  overlaysStale = true;
  editor->SetControlValue(editorControls.groupOverlay, DisplayedGroup());
}

int Ulvandor::DisplayedGroup() const noexcept { return ParameterAt(kGroupNumber)->LoadValue() >= 0.5 ? 1 : 0; }

// The argument goes straight to SetHidden, so false is what shows the group. The other group is
// not touched: the caller must have hidden it.
void Ulvandor::ShowChannelGroup(bool hide) {
  if (!editor) return;
  // Group 1 gives first = 8 and so the indices 8 to 15, channels 9 to 16.
  const int first = DisplayedGroup() * kStripsShown;
  for (int k = first; k < first + kStripsShown; ++k) {
    for (int offset = 0; offset < kParametersPerChannel; ++offset)
      editor->SetParameterControlsHidden(ChannelParameterIndex(k, offset), hide);
    // Indices() includes the channel-active overlay, so showing a group puts an overlay on every
    // strip for the moment, active or not. ShowEditorMeters corrects that from the meter set,
    // which is why UpdateModeLayout marks the overlays stale.
    for (int index : channelControls[k].Indices())
      if (IControl* c = editor->GetControl(index)) c->SetHidden(hide);
  }
  for (int side = 0; side < 2; ++side)
    for (int index : {editorControls.mainMeter[side], editorControls.mainMaximum[side]})
      if (IControl* c = editor->GetControl(index)) c->SetHidden(hide);
}

void Ulvandor::UpdateEditorMeters() noexcept {
  // Starts from the defaults, which channels beyond the count keep: meters at 0 and the overlay
  // up. With channelCount = 7, n is 8 and channels 9 to 16 stay covered.
  EditorMeters m;
  const int n = std::min(settings.channelCount + 1, kChannels);
  const double threshold = MeterPosition(settings.noiseGateDb);
  // The mode travels with the set, so the editor can tell a set taken in a send mode from one of a
  // mixer mode.
  m.mode = settings.pluginMode;
  for (int k = 0; k < n; ++k) {
    ChannelMeterValues& v = m.channel[k];
    v.inputMeter = EnvelopePosition(inputDetectors[k].level.envelope);
    v.inputMaximum = EnvelopePosition(inputDetectors[k].peakHold.envelope);
    v.inputThreshold = threshold;
    v.outputMeter = EnvelopePosition(outputDetectors[k].level.envelope);
    v.outputMaximum = EnvelopePosition(outputDetectors[k].peakHold.envelope);
    v.priority = std::clamp(gainSmoothers[k].envelope, 0.0, 1.0);
    // A channel takes part in "Int. Mixer" when counted, in "Ext. Mixer" while its sender delivers.
    v.overlayShown = settings.pluginMode == kExtMixer && !strips[k].active;
  }
  for (int side = 0; side < 2; ++side) {
    m.mainMeter[side] = EnvelopePosition(mainDetectors[side].level.envelope);
    m.mainMaximum[side] = EnvelopePosition(mainDetectors[side].peakHold.envelope);
  }
  meterHandover.Publish(m);
}

void Ulvandor::ShowEditorMeters() {
  if (!editor) return;
  // The layout comes before the fetch because it sets overlaysStale, and the overlays it has just
  // shown are then put right in this same tick.
  if (layoutDue.load(std::memory_order_acquire)) UpdateModeLayout();
  // Fetch stands first so that it runs on every tick. Without a new set the method goes on only
  // after a layout, and then works from the set it already holds.
  if (!meterHandover.Fetch() && !overlaysStale) return;
  overlaysStale = false;
  const EditorMeters& m = meterHandover.Current();
  // Hidden strips get their values as well, so a change of group shows them at their latest
  // positions.
  for (int k = 0; k < kChannels; ++k) {
    const ChannelControls& c = channelControls[k];
    const ChannelMeterValues& v = m.channel[k];
    editor->SetControlValue(c.inputMeter, v.inputMeter);
    editor->SetControlValue(c.inputMaximum, v.inputMaximum);
    editor->SetControlValue(c.inputThreshold, v.inputThreshold);
    editor->SetControlValue(c.outputMeter, v.outputMeter);
    editor->SetControlValue(c.outputMaximum, v.outputMaximum);
    // The noise gate's mark belongs to the input meter; the output's stays at position 0.
    editor->SetControlValue(c.outputThreshold, 0.0);
    editor->SetControlValue(c.priorityLed, v.priority);
  }
  for (int side = 0; side < 2; ++side) {
    editor->SetControlValue(editorControls.mainMeter[side], m.mainMeter[side]);
    editor->SetControlValue(editorControls.mainMaximum[side], m.mainMaximum[side]);
  }
  // A set from before a change to a send mode shows nothing: the send panel has no strips.
  if (!IsMixerMode(int(ParameterAt(kPluginMode)->LoadValue())) || !IsMixerMode(m.mode)) return;
  // Restricted to the displayed group: showing an overlay of the other one would cover the strip
  // at the same place.
  const int first = DisplayedGroup() * kStripsShown;
  for (int k = first; k < first + kStripsShown; ++k)
    if (IControl* overlay = editor->GetControl(channelControls[k].activeOverlay))
      overlay->SetHidden(!m.channel[k].overlayShown);
}
