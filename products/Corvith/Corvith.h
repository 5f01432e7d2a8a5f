#pragma once
// Corvith, the compressor: the shared compressor core with a band filter that can compress one
// band alone, a detector fed by the main input or the side chain through its own channel mode
// and band filter, peak, RMS or BS.1770 detection, look-ahead up to 3 s, oversampling up to 8x,
// monitor taps along the path, meters and level histograms. One object per plug-in instance,
// built on the format wrapper of the build (FxWrapper.h). CorvithMono is this class built with
// QF_MONO: its own layouts, effect name and identifier, so neither reads the other's state.
#include <cstdint>
#include <memory>

#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/MeterHandover.h"
#include "framework/formats/FxWrapper.h"
#include "products/Corvith/CorvithMeters.h"
#include "products/Corvith/CorvithParameters.h"
#include "products/Corvith/CorvithStage.h"
#include "products/Corvith/CorvithStepResponseJob.h"
#include "products/Corvith/dsp/CorvithScopeCurves.h"

class IScope1;
class IScope2;

class Corvith : public IFxWrapper, public IFxPathes, public IFxPresetmanager {
 public:
  // What the build declares to the host.
  static const char* const kChannelLayouts;
  static const char* const kEffectName;
  static const int32_t kUniqueId;
  static constexpr int kNumParameters = corvith::kNumParams;
  static constexpr int32_t kVersion = (1 << 16) | (9 << 8) | 19;  // 1.9.19
  static constexpr const char* kVersionText = "1.9.19";
  static constexpr int kEditorWidth = 664, kEditorHeight = 462, kEditorFrameRate = 60;
  static constexpr double kMeterPeriodMs = 16.666666666666668;
  static constexpr double kHistogramPeriodMs = 16.666666666666668;
  static constexpr double kRatioLimit = 50.0;  // the top of "Ratio" limits
  static constexpr double kHistogramMaxDb = 20, kHistogramMinDb = -60;
  // Host blocks run in slices of at most this many frames, each checked for samples that are not
  // numbers (or too large for the filters) before it reaches the chain and the engine.
  static constexpr int kSliceFrames = 2048;
  static constexpr int kLargestFactor = 8;  // "OS Mode" at its last
  static constexpr double kLargestInput = 1e20;  // 400 dB over full scale

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Corvith(void* hostContext);
  ~Corvith() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  // A host's call outside real time (IFxBase::FinishDeferredBuilds) puts the stage wanted in force.
  void CompleteDeferredBuilds() override;
  // Processing switched on: a stage still being built for a new factor is finished first.
  void ActivationChanged(bool active) override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void GuiRefreshTick(IBounds* bounds) override;
  // The step response is worked out only while the editor's window is open.
  void GuiOpened() override;
  void GuiClosing() override;
  // Also builds the stage an "OS Mode" change asked for (put to work here while no block runs),
  // frees the one it left, and works out the step-response scope's curve.
  void HelperThreadTick() override;
  // A chunk of another product's or cut short sets nothing.
  int ReadState(const IStateBuffer* chunk, int pos) override;
  int ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) override;

  // ---- IFxPresetmanager.
  int BuildFactoryPresets() override;

  // ---- Set-up.
  void DeclareParameters();
  void BuildEditorLayout(IGraphics* graphics);
  // The stage for the host rate at the current factor, built here and put to work at once.
  void CreateEngine();
  void SetUpForSampleRate();
  // Latency at once for the hosts that must hear of it from the change itself.
  void ReportLatencyToHost(int latencySamples);
  int Factor() const noexcept { return stage ? stage->setup.factor : 1; }
  int32_t LatencySamples() const noexcept { return latencySamples; }
  // A stage for another factor is being built and not yet heard.
  bool StagePending() const noexcept { return stagePending; }

  // ---- Audio (CorvithProcess.cpp).
  // frames at the engine rate through the engine, connected counts as the host connected them.
  void ProcessEngineBlock(const double* const* inputs, double* const* outputs, int frames, int connectedInputs,
                          int connectedOutputs) noexcept;

  // ---- Members.
  // Every parameter in the engine's form: the settings the engine is set up from and the
  // routing each frame takes; the oversampling factor "OS Mode" asks for.
  CorvithSettings settings;
  CorvithRouting routing;
  int wantedFactor = 1;

  std::unique_ptr<CorvithStage> stage;  // what runs; the audio thread's under the instance lock
  CorvithStageHandover stageHandover;
  bool stagePending = false;
  // A block has run since processing last started: before, nothing was heard, so settings loaded
  // then (a session's state) are in force at once instead of gliding from what an instance starts
  // with.
  bool blocksRunning = false;
  // Processing has started (a host's activation, an AAX offline start or end, a stream's start)
  // and not been switched off since: a stage asked for before the first block is built at once.
  bool started = false;

  double hostRate = 44100.0;
  int32_t inputCount = 0, outputCount = 0;  // the channel lists' lengths
  int32_t latencySamples = 0;               // host samples

  int meterLength = 1, meterCounter = 0;          // in engine samples
  int histogramLength = 1, histogramCounter = 0;  // in engine samples
  CorvithHistograms histograms;
  MeterHandover<CorvithMeterReadings> meterHandover;
  MeterHandover<CorvithHistograms> histogramHandover;

  // The editor's side: the controls the readings go to, and what the transfer-curve scope draws
  // (the newest histograms and bars the tick fetched).
  CorvithMeterControls meterControls;
  CorvithHistograms shownHistograms;
  CorvithMeterReadings shownReadings;
  // The scopes and what they draw: the transfer curve (recomputed by its scope from the settings
  // handed over) and the last step response the background tick finished.
  IScope1* transferScope = nullptr;
  IScope2* stepScope = nullptr;
  ScopeCurve transferCurve, stepResponse;
  MeterHandover<CorvithSettings> scopeSettings;
  CorvithStepResponseJob stepResponseJob;

 private:
  // A parameter's new value into its field; false for an index that is none.
  bool StoreParameter(int index);
  // The engine set up from the fields, meters and histograms at rest, the latency refreshed: the
  // steps every change the core or the filters depend on takes.
  void ApplySettings();
  void ResetMeters() noexcept;
  // The settings the core runs with, to the scopes (lock held).
  void PublishScopeSettings() noexcept;
  void RecomputeMeterLengths() noexcept;
  int ComputeLatency() const noexcept;
  // The most any stage can report at the host rate (set-up only: it measures chains it makes).
  int LongestLatency() const noexcept;
  // The stage wanted (the current factor, or the one "OS Mode" asks for).
  CorvithStageSetup WantedSetup() const noexcept;
  void RequestStage();
  // A stage put to work: the engine set up from the fields, the meters timed for its rate; the
  // stage it leaves (null when built is).
  std::unique_ptr<CorvithStage> InstallStage(std::unique_ptr<CorvithStage> built);
  // The pending stage built here and now (a call outside real time, or an offline block).
  void CompletePendingStage();
  // At a block's start: the stage the tick built put to work (built here while rendering
  // offline).
  void TakeUpBuiltStage();
  // On the tick, when no block holds the instance lock: the stage it built put to work there, so
  // that a host reads the new latency before its next block, and the stage left freed after.
  void TakeUpBuiltStageBetweenBlocks();
  void MakeUpFromOutputPeak();
  void PublishMeterReadings() noexcept;
  void PublishHistograms() noexcept;
  void ShowMeterReadings(const CorvithMeterReadings& readings);

  bool inParameterChange = false;
  // kSliceFrames each: the input slices with non-numbers made 0, for as many inputs as there are.
  std::unique_ptr<double[]> inputCopy;
};
