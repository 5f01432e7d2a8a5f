#pragma once
// Palomet, the gain rider: it measures the loudness of the main signal (or of a side chain),
// brings the main signal to a target level within a range, holds an idle gain in passages under
// a noise level, and applies the smoothed gain to the main signal delayed by a look-ahead
// (PalometRideEngine). The applied gain can be written to the host as automation of
// "CurrentGain" and read back from it; a transport under sync starts and stops the ride. The
// scope's points and settings go to the editor whole through a hand-over. One object per
// plug-in instance, built on the format wrapper of the build (FxWrapper.h).
#include <cstdint>

#include "framework/core/IFxPathes.h"
#include "framework/core/MeterHandover.h"
#include "framework/core/OutputParameterService.h"
#include "framework/formats/FxWrapper.h"
#include "products/Palomet/PalometParameters.h"
#include "products/Palomet/dsp/LoudnessScopeHistory.h"
#include "products/Palomet/dsp/PalometRideEngine.h"

class ILoudnessScope;

class Palomet : public IFxWrapper, public IFxPathes {
 public:
  static constexpr int kNumParameters = palomet::kNumParams;
#if defined(QF_MONO)
  static constexpr const char* kChannelLayouts = "1-1 2-1";
  static constexpr const char* kEffectName = "PalometMono";
#elif defined(QF_FORMAT_AAX) || defined(QF_FORMAT_RTAS)
  static constexpr const char* kChannelLayouts = "2-1 3-2";
  static constexpr const char* kEffectName = "Palomet";
#else
  static constexpr const char* kChannelLayouts = "2-2 4-2";
  static constexpr const char* kEffectName = "Palomet";
#endif
  static constexpr int32_t kVersion = 0x1000E;  // 1.0.14
  static constexpr const char* kVersionText = "1.0.14";
  static constexpr int kEditorWidth = 1008, kEditorHeight = 584;
  static constexpr double kScopePeriodMs = 100, kAutomationPeriodMs = 10;
  static const int32_t kUniqueId;

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Palomet(void* hostContext);
  ~Palomet() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void ActivationChanged(bool active) override;
  int ReadState(const IStateBuffer* chunk, int pos) override;
  int ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) override;
  void HelperThreadTick() override;
  void ReportOutputParameters(OutputParameterSink& sink) override;
  void GuiRefreshTick(IBounds* bounds) override;

  // ---- Set-up.
  // The engine for the stored rate: rings (3 s at it), pre-filter, detectors, smoothing, the
  // periods; the latency asked for.
  void SetUpForSampleRate();
  int LatencySamples() const noexcept { return engine.DelaySamples(); }
  void ReportLatencyToHost(int samples);
  void AddResetPreset();

  // ---- The editor: its controls, each parameter declared just before its control; the scope
  // (null before the editor has it).
  void BuildEditor(IGraphics* graphics);
  ILoudnessScope* Scope() const noexcept;

  // ---- Settings of the ride (written under the lock by ApplyParameterChange) and its engine.
  PalometRideEngine engine;
  int sync = 0;
  int latencySamples = 0;
  double storedRate = 0;
  int32_t storedBlockSize = 0;
  bool running = false;

  // ---- The scope: written under the lock (the block's points, the parameters' settings),
  // published whole for the painter whenever it changed.
  LoudnessScopeFrame scope;
  MeterHandover<LoudnessScopeFrame> scopeHandover;
  int scopeControl = -1;  // the scope's place in the editor's list, once it has one
  int gainReadoutControl = -1;  // the current-gain read-out's, which follows the written gain

  // ---- The periods of the scope points and the automation write, in samples.
  int32_t scopePeriod = 1, scopeCounter = 0;
  int32_t automationPeriod = 1, automationCounter = 0;

 private:
  void DeclareParameter(int index);
  // Holds parameter index at plain when it is not there: the user's edit as an edit the host
  // hears of, anything else (a host's value, a load) in the parameter alone; the controls follow.
  void PullBack(int index, double plain);
  void RestartRide() noexcept;
  // The maker mark's Shift-click: "preset.txt" beside the plug-in file, the named-parameter
  // table's settings as preset source text; a folder that takes no file is left as it was.
  void WritePresetDumpOnShiftClick();
  void FeedScope(int frames) noexcept;
  void WriteAutomation(int frames) noexcept;
  void PublishScope() noexcept { scopeHandover.Publish(scope); }

  bool inParameterChange = false;
  // The gain the blocks write, on its way to the host.
  OutputParameterService outputs;
};
