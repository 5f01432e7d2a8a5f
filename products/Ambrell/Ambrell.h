#pragma once
// Ambrell, the dynamic gain rider: it rides the level of a vocal or dialogue track towards a
// target with a smoothed gain, or makes it follow a side chain's level (RideEngine), writes the
// ride gain as automation of "Out:Gain" and reads it back. The meters' values go to the editor
// every 25 ms through a hand-over; "Out:Gain" reaches the host every 50 ms through the output
// values' service. One object per plug-in instance, built on the format wrapper of the build
// (FxWrapper.h); AmbrellMono is the same class on a mono layout.
#include <atomic>
#include <cstdint>

#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/IParamCurve.h"
#include "framework/core/MeterHandover.h"
#include "framework/core/OutputParameterService.h"
#include "framework/formats/FxWrapper.h"
#include "products/Ambrell/AmbrellParameters.h"
#include "products/Ambrell/dsp/RideEngine.h"

// The plain value of every parameter as the processing reads it.
struct AmbrellSettings {
  int power = 1, linkAR = 0, autoRelease = 1, vuMeterMode = ambrell::kVuIn, linkMinMax = 1, preDelay = 0;
  int preFilter = kPreFilterOff, filterFocus = 0, automationMode = kRideAutomationOff, sideChainMode = kSideChainOff;
  double attackMs = 100, releaseMs = 2000, targetDb = -18, outputGainDb = 0, noiseDb = -30;
  double minGainDb = -6, maxGainDb = 6, idleGainDb = 0, lowCutHz = 300, highCutHz = 3400;
  double outGainDb = 0;  // "Out:Gain"
};

// What the meter tick hands to the editor: LEDs and needle positions 0..1, the target and the
// gain scale's span R (its labels read -R and R).
struct AmbrellMeterReadings {
  double clipLed = 0, idleLed = 0, rideLed = 0;
  double levelNeedle = 0, holdNeedle = 0, noiseNeedle = 0, gainNeedle = 0.5;
  double targetDb = -18, gainScaleDb = 6;
};

class Ambrell : public IFxWrapper, public IFxPathes, public IFxPresetmanager {
 public:
  static constexpr int kNumParameters = ambrell::kNumParams;
#if defined(QF_MONO)
  static constexpr const char* kChannelLayouts = "1-1 2-1";
  static constexpr const char* kEffectName = "AmbrellMono";
#elif defined(QF_FORMAT_AAX) || defined(QF_FORMAT_RTAS)
  static constexpr const char* kChannelLayouts = "2-1 3-2";
  static constexpr const char* kEffectName = "Ambrell";
#else
  static constexpr const char* kChannelLayouts = "2-2 4-2";
  static constexpr const char* kEffectName = "Ambrell";
#endif
  static constexpr int32_t kVersion = 0x10203;
  static constexpr const char* kVersionText = "1.2.3";
  static constexpr int kEditorWidth = 626, kEditorHeight = 504, kEditorFrameRate = 60;
  static constexpr double kMeterPeriodMs = 25, kAutomationPeriodMs = 50;
  static constexpr double kLookAheadSizingRate = 44100;
  // Input samples are held to this size and a sample that is not a number is taken as silence,
  // so that nothing the host sends leaves a filter or a detector unbounded.
  static constexpr double kLargestInput = 1e20;
  static const int32_t kUniqueId;

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Ambrell(void* hostContext);
  ~Ambrell() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ApplyParameterChange(int code) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void HelperThreadTick() override;
  void GuiRefreshTick(IBounds* bounds) override;
  void ReportOutputParameters(OutputParameterSink& sink) override;

  // ---- IFxPresetmanager.
  int BuildFactoryPresets() override;
  void FactoryDefaultName(PresetRecord* record) override;

  // ---- The signal path (audio thread, under the instance lock): the engine over the frames,
  // its pairs taken from the connected channels and the side-chain mode, then the meter and
  // automation ticks.
  void ProcessBlock(double** inputs, double** outputs, int frames, int connectedInputs, int connectedOutputs) noexcept;
  // The engine for the stored rate, the latency and the ticks' periods.
  void SetUpForSampleRate();

  // ---- The editor (AmbrellEditor.cpp), on the editor's thread.
  void BuildEditorLayout(IGraphics* graphics);
  // Greys and hides controls by the power, meter and pre-filter modes.
  void UpdateControlStates();
  // The refresh tick's part: the control states a change asked for, the written gain on its knob
  // and the newest meter readings on the needles, LEDs and texts.
  void ShowMeterReadings();

  // The list index of every control the editor updates after building it (-1: none).
  struct EditorControls {
    int background = -1, outGainKnob = -1, presetMenu = -1;
    int releaseKnob = -1, autoReleaseSwitch = -1, lowCutKnob = -1, highCutKnob = -1;
    int inOut = -1, targetText = -1, gainLowText = -1, gainHighText = -1;
    int noiseNeedle = -1, holdNeedle = -1, levelNeedle = -1, gainNeedle = -1;
    int gainGlass = -1, inactiveGlass = -1, clipLed = -1, idleLed = -1, rideLed = -1;
  };
  EditorControls editorControls;
  // Set by a change of a mode the control states follow, from whatever thread applies it.
  std::atomic<bool> controlStatesDue{false};
  // A needle's position for a level in dB relative to the target.
  double VuScale(double relativeDb) const noexcept { return vuScale.PlainToNormalized(relativeDb); }

  AmbrellSettings settings;
  RideEngine engine;
  double storedRate = 0;
  int32_t storedBlockSize = 0;
  int latencySamples = 0;  // the engine's look-ahead, which the process entry hands over
  int meterPeriod = 1, meterCounter = 0;
  int automationPeriod = 1, automationCounter = 0;
  MeterHandover<AmbrellMeterReadings> meterHandover;
  OutputParameterService outputs;

 private:
  void DeclareParameters();
  void InitEngine();
  void ApplyParameter(int index, double v);
  // A plain value an editing rule sets (a link, the range kept in order); read back after it.
  double SetByRule(int index, double plain, int cause);
  RideControls Controls() const noexcept;
  void PublishMeters() noexcept;
  void WriteAutomation() noexcept;

  IParamCurve vuScale;
  bool applying = false;
};
