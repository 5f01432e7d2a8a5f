#pragma once
// Ulvandor, the automatic microphone mixer: one object per instance, on the format wrapper of the
// build (FxWrapper.h). In a mixer mode it mixes up to sixteen stereo channels (its own inputs in
// "Int. Mixer", the send slots in "Ext. Mixer") and gives each, sample by sample, a gain from how
// loud it is against the others; in a send mode it hands its track to one of the file's send
// slots (SendSlotTable) and passes it through.
//
// Threads: the parameter-change operation keeps the settings and the engine's times in step
// under the instance lock, which the wrapper holds around every block, so settings never change
// within one. Every 50 ms of mixed audio the block publishes the meters for the editor
// (meterHandover) and, with "Write Automation" on, each channel's gain as its "OUT:" parameter
// (OutputParameterService); the host hears of those after the block or from the UI-thread ticks.
// Memory (the 3 s pre-delay rings) is made at set-up only.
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

// What the editor's meters show, taken every 50 ms of mixed audio.
struct MixerMeters {
  double inputLevel[kChannels] = {};   // the input detectors' peak holds (linear)
  double outputLevel[kChannels] = {};  // the output detectors' peak holds
  double gain[kChannels] = {};         // the gain smoothers' values
  int32_t active[kChannels] = {};
  double mainLevel[2] = {};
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

  // The meters the block publishes every 50 ms of mixed audio, for the editor's refresh tick.
  MeterHandover<ulvandor::MixerMeters> meterHandover;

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
  void PublishMeters() noexcept;
  void ClearNonFiniteState() noexcept;

  double storedRate = 44100.0;
  int storedBlockSize = 0;
  // A block has run since processing last started: before, nothing was heard, so what is set then
  // (a session's state) is where the mix starts instead of a glide from the previous settings.
  bool blocksRunning = false;
  int latencyTarget = 0;
  bool inChange = false;
  std::atomic<int> tooltipRequest{-1};  // -1 none, else the state to give the editor's tooltips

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
