#pragma once
// Kestrow, the stereo look-ahead limiter: sample or true peaks, the limiter at 1, 2, 4 or 8 times
// the host rate, an automatic program-dependent release, a stereo link, Mid/Side, a hard clip
// behind the limiter, a drive mode that drives the input into the ceiling, two monitor modes
// ("Unity Gain", "Delta") and a loudness read-out of the output (RMS, EBU momentary, short-term,
// integrated with its range, dialogue-gated). One object per plug-in instance, built on the
// format wrapper of the build (FxWrapper.h).
#include <cstdint>
#include <memory>

#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/MeterHandover.h"
#include "framework/dsp/CSampleRing.h"
#include "framework/formats/FxWrapper.h"
#include "products/Kestrow/KestrowMeters.h"
#include "products/Kestrow/KestrowParameters.h"
#include "products/Kestrow/KestrowStage.h"
#include "products/Tesquel/engine/DialogLoudnessMeter.h"
#include "products/Tesquel/engine/EbuLoudnessMeter.h"
#include "products/Tesquel/engine/RmsLevelMeter.h"

class Kestrow : public IFxWrapper, public IFxPathes, public IFxPresetmanager {
 public:
  // What the build declares to the host.
  static const char* const kChannelLayouts;
  static const char* const kEffectName;
  static const int32_t kUniqueId;
  static constexpr int kNumParameters = kestrow::kNumParams;
  static constexpr int32_t kVersion = 0x30006;
  static constexpr const char* kVersionText = "3.0.6";
  static constexpr int kInitialLatency = 512;
  static constexpr int kEditorWidth = 710, kEditorHeight = 350, kEditorFrameRate = 60;
  static constexpr double kMeterPeriodMs = 16.666666666666668;
  // Host blocks run in slices of at most this many frames, their input held to numbers no audio
  // exceeds before the chains, the limiter and the meters see it.
  static constexpr int kSliceFrames = 2048;
  static constexpr double kLargestInput = 1e20;  // 400 dB over full scale

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Kestrow(void* hostContext);
  ~Kestrow() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void HelperThreadTick() override;
  // In the host recognised as "wavelab", an activation with "Loudness Sync" on restarts the
  // loudness measurement.
  void ActivationChanged(bool active) override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void GuiRefreshTick(IBounds* bounds) override;
  // Every control went with the editor: their indices go too.
  void GuiReleased() override { controls = KestrowEditorControls{}; }
  // A chunk of another product's or cut short sets nothing.
  int ReadState(const IStateBuffer* chunk, int pos) override;
  int ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) override;
  // ---- IFxPresetmanager.
  int BuildFactoryPresets() override;

  // ---- Set-up.
  void DeclareParameters();
  // The controls of the editor (KestrowEditor.cpp), their indices kept where the readings and
  // labels go.
  void BuildEditor(IGraphics* graphics);
  // Every factor's stage, the loudness meters and the dry rings for the host rate and block
  // size, then the current factor's stage put to work.
  void SetUpForSampleRate();
  // Latency at once for the hosts that must hear of it from the change itself.
  void ReportLatencyToHost(int latency);
  int Factor() const noexcept { return settings.factor; }
  int32_t LatencySamples() const noexcept { return latencySamples; }
  const KestrowStage& Stage() const noexcept { return stages[stageIndex]; }
  const kestrow::KestrowSettings& Settings() const noexcept { return settings; }
  const EbuLoudnessMeter& EbuMeter() const noexcept { return ebuMeter; }
  const DialogLoudnessMeter& DialogMeter() const noexcept { return dialogMeter; }
  const RmsLevelMeter& RmsMeter() const noexcept { return rmsMeter; }
  // The labels, the centre knob and its panel, the link button's greying and the tooltips as
  // the settings now stand; editor thread (its refresh tick, and the editor's build).
  void UpdateMeterLabels();

  // ---- Members.
  kestrow::KestrowSettings settings;
  // The editor's side: the controls the readings and labels go to (set by the editor build).
  KestrowEditorControls controls;
  MeterHandover<KestrowMeterReadings> meterHandover;

 private:
  // A parameter's new value into its field; false when the field kept its value.
  bool StoreParameter(int index);
  // The running engine set from the fields; its meters' maxima and true-peak values start again.
  void UpdateEngine() noexcept;
  // The six maxima and the true-peak values start again, and the editor hears of it.
  void ResetMeters() noexcept;
  // The stage of the factor put to work as a fresh one: the engine set up, the meters timed for
  // its rate, the dry rings as long as the latency.
  void SelectStage(int factor) noexcept;
  int ComputeLatency(const KestrowStage& stage) const noexcept;
  void ResetLoudnessMeters() noexcept;
  // The threshold/ceiling link: the partner moves by the change of the parameter the user
  // drags, entered as the user's edit.
  void FollowLink(int index, double previous);
  void EnterParameter(int index, double plain);

  // ---- Audio (KestrowProcess.cpp).
  // frames at the processing rate through the engine, the meters handed over every period.
  void ProcessLimiterBlock(const double* const* in, double* const* out, int frames) noexcept;
  void ProcessLoudnessMeters(const double* left, const double* right, int frames) noexcept;
  // Once a block: the transport's word on whether the loudness integrates.
  void UpdateTransportGate() noexcept;
  void ApplyMonitor(const double* dryLeft, const double* dryRight, double* left, double* right, int frames) noexcept;
  void HoldHostRateCeiling(double* left, double* right, int frames) noexcept;
  void PublishMeterReadings() noexcept;

  KestrowStage stages[KestrowStage::kFactorCount];
  int stageIndex = 0;
  RmsLevelMeter rmsMeter;
  EbuLoudnessMeter ebuMeter;
  DialogLoudnessMeter dialogMeter;
  // The dry input, as late as the processed output, for the monitor modes.
  CSampleRing dryRing[2];

  double hostRate = 44100.0;
  int hostBlockSize = 0;
  int32_t inputCount = 0, outputCount = 0;
  int32_t latencySamples = kInitialLatency;
  int meterPeriod = 1, meterCounter = 0;  // processing-rate samples
  bool transportGate = true;              // the loudness integrates
  bool hostRateClip[2] = {false, false};  // the host-rate ceiling clipped since the last readings
  bool inParameterChange = false;
  // kSliceFrames each: the two input copies, the two outputs and the two dry samples.
  std::unique_ptr<double[]> work;
};
