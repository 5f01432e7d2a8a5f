#pragma once
// Nyssar, the stereo tool: five stages, each switched on or off, run sample by sample on one
// stereo pair: mono-to-stereo (the left channel delayed by up to 1 ms), width (the side signal
// scaled from 0 to twice), panning by one of six laws (with spectral panning only the band
// above a crossover is panned), and bass focus (the side signal below a crossover removed). The
// values the user moves while audio runs glide; the output goes to the phase meter, whose
// correlation the meter timer hands to the editor's bar and text. No latency; presets with a
// saved default. One object per plug-in instance, built on the format wrapper of the build
// (FxWrapper.h).
#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/MeterHandover.h"
#include "framework/formats/FxWrapper.h"
#include "products/Nyssar/NyssarParameters.h"
#include "products/Nyssar/dsp/CGlideValue.h"
#include "products/Nyssar/dsp/COnePoleLowPass.h"
#include "products/Nyssar/dsp/PhasePointHandover.h"

class IPhaseMeter;

// The plain value of every parameter as the processing and the editor read it.
struct NyssarMirrors {
  int mono2Stereo = 0;
  double mono2StereoStrength = 20;  // percent of 1 ms
  int stereoWidth = 0;
  double width = 100;  // percent
  int pan = 1;
  double panPosition = 0;  // percent, -120 to 120
  int panLaw = nyssar::kLawMinus3dB;
  double panSpeedMs = 300;
  int spectralPan = 1;
  double spectralPanHz = 150;
  int bassFocus = 0;
  double bassFocusHz = 150;
  double zoom = 1.0;
  int display = 1;
  double updateSpeed = 50;  // percent
};

// What the meter timer hands to the editor each period.
struct NyssarMeterReadings {
  double correlation = 0.0;  // -1 to 1
};

class Nyssar : public IFxWrapper, public IFxPathes, public IFxPresetmanager {
 public:
  static constexpr int kNumParameters = nyssar::kNumParams;
  static constexpr const char* kChannelLayouts = "2-2";
  static constexpr const char* kEffectName = "Nyssar";
  static constexpr int32_t kVersion = 0x10101;
  static constexpr const char* kVersionText = "1.1.1";
  static constexpr int kEditorWidth = 256, kEditorHeight = 670, kEditorFrameRate = 30;
  static constexpr double kMeterPeriodMs = 100.0 / 3;
  static constexpr double kWorkBufferSeconds = 0.002;  // the mono-to-stereo delay's room
  // Input samples are held to this size (400 dB over full scale), and a sample that is not a
  // number is taken as silence, so that nothing the host sends leaves a filter unbounded.
  static constexpr double kLargestInput = 1e20;
  static const int32_t kUniqueId;

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Nyssar(void* hostContext);
  ~Nyssar() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ApplyParameterChange(int code) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void GuiRefreshTick(IBounds* bounds) override;

  // ---- IFxPresetmanager.
  int BuildFactoryPresets() override;
  void FactoryDefaultName(PresetRecord* record) override;

  // ---- The signal path (audio thread, under the instance lock).
  // The five stages over the frames of inputs 0 and 1 into outputs 0 and 1, then the meter
  // timer; the connected counts change nothing (both channels are always there).
  void ProcessStereoBlock(double** inputs, double** outputs, int frames, int connectedInputs,
                          int connectedOutputs) noexcept;
  // Everything that depends on the rate, from the stored rate and the mirrors: the work buffer,
  // the glides, the filters, the pan gains and the meter timer.
  void SetUpForSampleRate();

  // ---- The editor.
  void BuildEditorLayout(IGraphics* graphics);
  IPhaseMeter* PhaseMeter() const noexcept;
  // The display's switch, zoom and update speed into the meter and its cover (editor thread).
  void ShowDisplayState();

  // ---- The editing rules.
  // With the user's gesture on the change being applied, the section's mode switched on as the
  // user's edit (so host automation, presets and state never switch a section on); the mode's
  // value either way.
  int SwitchModeOnDuringGesture(int modeIndex, bool userGesture);
  // Greys the controls of the sections that are off and leaves the display's state for the
  // editor's tick (any thread).
  void UpdateControlStates();

  // ---- Members.
  NyssarMirrors mirror;
  double storedRate = 0;
  int32_t storedBlockSize = 0;
  int inputCount = 0, outputCount = 0;
  int latencySamples = 0;  // what the process entry hands to the plug-in core

  // The mono-to-stereo delay ring of the left channel.
  std::unique_ptr<double[]> workBuffer;
  int workCapacity = 0;
  int delayLength = 0;
  int delayPosition = 0;

  CGlideValue mono2StereoGlide, spectralPanGlide, bassFocusGlide, panGlide;
  // A block has run since processing last started: before, nothing was heard, so values set then
  // (a session's state) are in force at once instead of gliding from what an instance starts with.
  bool blocksRunning = false;
  COnePoleLowPass spectralLow[2];  // the spectral pan's split, left and right
  COnePoleLowPass bassLow;         // the bass focus's, of the side signal
  double panGains[2] = {1, 1};
  bool panLawChanged = false;  // the next pan step recomputes the gains

  int meterPeriodSamples = 1;
  int meterCounter = 0;
  MeterHandover<NyssarMeterReadings> meterHandover;
  // The output frames for the phase meter, and its correlation back for the meter timer.
  PhasePointHandover phasePoints;
  // The display's switch, zoom and update speed changed: the editor's tick applies them.
  std::atomic<bool> displayStatePending{true};
  // The editor's controls the class addresses, by their index in the control list (-1: none).
  int phaseMeterControl = -1;
  int correlationBarControl = -1;
  int correlationTextControl = -1;
  int displayOffControl = -1;

  // The correlation text: "C:" and the value to one decimal, signed ("C:+0.0" for none).
  static void CorrelationText(double correlation, char (&text)[16]) noexcept;

 private:
  void DeclareParameters();
  void ApplyParameter(int index, double v);
  void ApplyCommand(int code);
  // The plain value entered as the user's edit; its reaction stopped at the re-entry guard, so
  // the caller reads the mirror back.
  void EnterAsEdit(int index, double plain);
  // Asks before a saved default would be replaced; editor thread, without the instance lock.
  void SaveDefaultPresetAfterAsking();
  // What a restart forgets: the ring, the filters' states, the meter timer's count; the glides
  // land on their values, with the coefficients, gains and delay that follow from them.
  void ClearChainHistory() noexcept;
  void LandGlides() noexcept;
  // The mono-to-stereo delay of a strength in whole samples at the stored rate.
  int DelayFor(double strengthPercent) const noexcept;
  void RunMeterTimer(int frames) noexcept;

  bool applying = false;
};
