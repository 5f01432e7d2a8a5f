#pragma once
// Ulvandor, the automatic microphone mixer: one object per instance, on the format wrapper of the
// build (FxWrapper.h). In a mixer mode it mixes up to sixteen stereo channels (its own inputs in
// "Int. Mixer", the send slots in "Ext. Mixer") and gives each, sample by sample, a gain from how
// loud it is against the others; in a send mode it hands its track to one of the file's send
// slots (SendSlotTable) and passes it through.
//
// The editor (UlvandorEditor.cpp) has all its controls made at construction; the plug-in mode
// and the displayed group hide and show them. Every 50 ms of mixed audio the meter tick hands the
// meters and the channel-active overlays' states to the editor's refresh tick in one set.
//
// Threads: the parameter-change operation keeps the settings and the engine's times in step
// under the instance lock, which the wrapper holds around every block, so settings never change
// within one. Every 50 ms of mixed audio the block publishes the meters for the editor
// (meterHandover) and, with "Write Automation" on, each channel's gain as its "OUT:" parameter
// (OutputParameterService); the host hears of those after the block or from the UI-thread ticks.
// Memory (the 3 s pre-delay rings) is made at set-up only.
#include <array>
#include <atomic>

#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/MeterHandover.h"
#include "framework/core/OutputParameterService.h"
#include "framework/formats/FxWrapper.h"
#include "products/Ulvandor/UlvandorParameters.h"
#include "products/Ulvandor/engine/ChannelDetector.h"
#include "products/Ulvandor/engine/ChannelStrip.h"
#include "products/Ulvandor/engine/MixerMath.h"
#include "products/Ulvandor/engine/PreDelayLine.h"
#include "products/Ulvandor/engine/SendSlotTable.h"

namespace ulvandor {

// One channel's meters as the editor shows them (positions 0..1 on their images), taken every
// 50 ms of mixed audio, and whether its channel-active overlay is up.
struct ChannelMeterValues {
  double inputMeter = 0, inputMaximum = 0, inputThreshold = 0;
  double outputMeter = 0, outputMaximum = 0;
  double priority = 0;       // how far its gain is open
  bool overlayShown = true;  // the channel takes no part in the mix
};

// What one meter tick shows: every channel, the main meters, and the mode they were taken in.
struct EditorMeters {
  ChannelMeterValues channel[kChannels];
  double mainMeter[2] = {}, mainMaximum[2] = {};
  int mode = kIntMixer;
};

// The control-list indices of one channel's indicators and meters, which no parameter drives.
struct ChannelControls {
  int activeOverlay = -1, inputMeter = -1, inputMaximum = -1, inputThreshold = -1;
  int outputMeter = -1, outputMaximum = -1, outputThreshold = -1, priorityLed = -1;
  std::array<int, 8> Indices() const noexcept {
    return {activeOverlay, inputMeter, inputMaximum, inputThreshold,
            outputMeter,   outputMaximum, outputThreshold, priorityLed};
  }
};

}  // namespace ulvandor

class Ulvandor : public IFxWrapper, public IFxPathes, public IFxPresetmanager {
 public:
  static const char* const kChannelLayouts;
  static const int32_t kUniqueId;
  static constexpr int kNumParameters = ulvandor::kParameterCount;
  static constexpr int32_t kVersion = 0x1000A;
  static constexpr const char* kVersionText = "1.0.10";
  static constexpr const char* kEffectName = "Ulvandor";
  static constexpr int kEditorWidth = 875, kEditorHeight = 580, kEditorFrameRate = 30;
  static constexpr double kTickMs = 50.0;        // both the meters' and the automation's period
  static constexpr int kPreDelayStep = 512;      // samples per "PreDelay" step
  static constexpr int kLongestLatency = 2 * kPreDelayStep;  // a mixer's "PreDelay" at "Long"
  static constexpr double kModeratorMuteDb = -23.9;  // "Mod. Attn." below it is "-INF"

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Ulvandor(void* hostContext);
  ~Ulvandor() override;

  // ---- IFxBase
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  int ReadState(const IStateBuffer* buffer, int pos) override;
  int ReadStateSelective(const IStateBuffer* buffer, int pos, bool selective) override;
  void GuiRefreshTick(IBounds* bounds) override;
  void HelperThreadTick() override;
  void ReportOutputParameters(OutputParameterSink& sink) override;

  // ---- IFxPresetmanager
  int BuildFactoryPresets() override;
  void FactoryDefaultName(PresetRecord* record) override;

  // The engine set up for the stored sample rate: detectors, smoothers, delay rings, ticks.
  void SetUpForSampleRate();
  // Each mixed channel's gain as its "OUT:" parameter, in dB (the automation tick).
  void WriteStrengthAutomation() noexcept;

  // ---- The editor
  // Every control, in the order they paint; then the tooltips as the parameter has them.
  void BuildEditorLayout(IGraphics* graphics);
  // The layout of the plug-in mode and the displayed group; off the editor's thread it is left
  // to the refresh tick.
  void UpdateModeLayout();
  // The displayed group's channel controls, indicators and meters and the main meters hidden
  // (or shown). Editor thread.
  void ShowChannelGroup(bool hide);
  // The meter tick, on the audio thread: the meters and overlay states into meterHandover.
  void UpdateEditorMeters() noexcept;
  int DisplayedGroup() const noexcept;  // 0 for channels 1 to 8, 1 for 9 to 16

  // What the meter tick publishes, for the editor's refresh tick.
  MeterHandover<ulvandor::EditorMeters> meterHandover;
  struct {
    int background = -1, sendBackground = -1, presetMenu = -1, groupOverlay = -1;
    int mainMeter[2] = {-1, -1}, mainMaximum[2] = {-1, -1};
  } editorControls;
  ulvandor::ChannelControls channelControls[ulvandor::kChannels];

  // ---- Settings (plain values), as the parameters set them.
  struct Settings {
    int pluginMode = ulvandor::kIntMixer;
    int channelCount = 7;  // 0..15: 1..16 channels
    int group = 0;
    int preFilter = 1;
    int preDelay = 0;
    double noiseGateDb = -90;
    int mixMode = ulvandor::kMixAutoBalanced;
    double moderatorAttDb = -12;
    double attack = 0.3, hold = 0, release = 0.3;
    double strength = 0;
    int writeAutomation = 0;
    int tooltips = 1;
    double mainVolumeDb = 0;
    int moderatorChannel = 0;  // 0 none, else 1..16
  } settings;
  ulvandor::ChannelStrip strips[ulvandor::kChannels];

  double StoredRate() const noexcept { return storedRate; }
  int LatencyTarget() const noexcept { return latencyTarget; }
  // A channel's gain in the mix now (its smoother's value; 0 beyond the count).
  double ChannelGain(int channel) const noexcept {
    return channel <= settings.channelCount ? gainSmoothers[channel].envelope : 0.0;
  }
  const ulvandor::PreDelayLine& DelayLine(int channel, int side) const noexcept { return delays[channel][side]; }

 private:
  void SetDefaults() noexcept;
  void DefineParameters();
  void ApplyParameter(int index);
  void ApplyChannelParameter(int channel, int offset, int index);
  // The user's switch on in the editor switches the same switch of every other channel off.
  void SwitchOthersOff(int channel, int offset);
  // The moderator as the "Mod." switches show it: the lowest channel with its switch on.
  void DeriveModerator() noexcept;
  // The level envelopes', gain smoothers' times and the delay lengths from the settings.
  void RecomputeTimes() noexcept;
  int TargetLatency() const noexcept;
  void StartSmoothers() noexcept;

  // The mixer branch: frames of the channel inputs (their pointers, or the taken slots) mixed
  // into the outputs.
  void MixBlock(double** inputs, double** outputs, int frames, int inCount, int outCount) noexcept;
  void GatherSlots() noexcept;
  void ReleaseSlots() noexcept;
  void SendBlock(double** inputs, double** outputs, int frames, int inCount, int outCount) noexcept;
  // The refresh tick's part: a layout left to it, then the newest meter set.
  void ShowEditorMeters();
  void ClearNonFiniteState() noexcept;

  double storedRate = 44100.0;
  int storedBlockSize = 0;
  // A block has run since processing last started: before, nothing was heard, so what is set then
  // (a session's state) is where the mix starts instead of a glide from the previous settings.
  bool blocksRunning = false;
  int latencyTarget = 0;
  bool inChange = false;
  std::atomic<int> tooltipRequest{-1};
  std::atomic<bool> layoutDue{false};
  bool overlaysStale = false;  // editor thread: overlays shown since the last meter set  // -1 none, else the state to give the editor's tooltips

  ulvandor::ChannelDetector inputDetectors[ulvandor::kChannels];
  ulvandor::ChannelDetector outputDetectors[ulvandor::kChannels];
  ulvandor::ChannelDetector mainDetectors[2];
  CPeakHoldDetector gainSmoothers[ulvandor::kChannels];
  CPeakHoldDetector muteSmoothers[ulvandor::kChannels];
  ulvandor::PreDelayLine delays[ulvandor::kChannels][2];
  ulvandor::SendSlotTable::Taken taken[ulvandor::kChannels];

  int meterCounter = 0, meterLimit = 1;
  int automationCounter = 0, automationLimit = 1;
  OutputParameterService outputs;
};
