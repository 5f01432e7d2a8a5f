#pragma once
// Tiverin, the crossover isolation and monitoring tool: each channel split into five bands at
// four crossover frequencies, bands muted or soloed, the selection applied to the stereo pair,
// one side, the mid or the side signal, or each band routed to one of five output pairs; then a
// monitor view (left, right, mid, side, optionally centred), a dim that fades, the output volume
// and keyboard commands. One object per plug-in instance, built on the format wrapper of the
// build (FxWrapper.h); no latency, no presets beyond "Default", the state in XML.
#include <cstdint>

#include "dsp/channelstrip/CButterworthFilter.h"
#include "framework/formats/FxWrapper.h"
#include "products/Tiverin/TiverinParameters.h"
#include "products/Tiverin/dsp/GainRamp.h"

class IBitmapControlKeyCommand;

// The plain value of every parameter as the signal path and the editing rules read it.
struct TiverinMirrors {
  int byPass = 0;
  int processingMode = tiverin::kStereo;
  double crossover[4] = {200, 700, 2500, 8000};
  int filterSlope = 0;  // the banks' order index: 24 dB per octave, or 48
  int mute[tiverin::kBands] = {};
  int solo[tiverin::kBands] = {};
  int monitorMode = 0;  // the placement of strip::ApplyStereoPlacement
  int dim = 0;
  double dimDb = -18;
  double volumeDb = 0;
  int monitorCenter = 0;
  int route[tiverin::kBands] = {};  // output pair of each band in MultiChannel
  int keyboard = 0;
};

class Tiverin : public IFxWrapper {
 public:
  static constexpr int kNumParameters = tiverin::kNumParams;
  // What hosts see and refresh: every parameter but the placeholder.
  static constexpr int kHostParameters = tiverin::kPlaceholder;
  static constexpr const char* kChannelLayouts = "1-1 2-2 2-4 2-6 2-8";
  static constexpr const char* kEffectName = "Tiverin";
  static constexpr int32_t kVersion = 0x20007;  // 2.0.7
  static constexpr const char* kVersionText = "2.0.7";
  static constexpr int kEditorWidth = 548, kEditorHeight = 520;
  static constexpr double kDimRampMs = 1000;
  // Input samples are held to this size (400 dB over full scale), and a sample that is not a
  // number is taken as silence, so that nothing the host sends leaves the filters unbounded.
  static constexpr double kLargestInput = 1e20;
  static const int32_t kUniqueId;

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Tiverin(void* hostContext);
  ~Tiverin() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;

  // ---- The signal path (audio thread, under the instance lock).
  // nIn and nOut are the connected inputs and outputs, each at least 1. Every output the host
  // gave is written: what carries no signal carries silence.
  void ProcessCrossoverBlock(double** inputs, double** outputs, int frames, int nIn, int nOut) noexcept;
  // The band weights from the mutes and solos: with any solo on only the soloed bands, else
  // every band that is not muted.
  void UpdateBandWeights() noexcept;
  // Both banks for the four frequencies, the slope and the stored rate; their history stays.
  void DesignBanks() noexcept;

  // ---- The editing rules (editor thread, from the user's edits and keys).
  // Every mute and solo but keep switched off, as the user's edits.
  void ClearOtherMutesAndSolos(int keep);
  // The routing menus greyed unless "Processing Mode" is MultiChannel.
  void UpdateRoutingGreying();
  // The command of the key the key-command control kept.
  void ApplyKeyCommand(int key);

  // ---- The editor.
  void BuildEditorLayout(IGraphics* graphics);
  IBitmapControlKeyCommand* KeyCommandControl() const noexcept;

  // ---- Members.
  TiverinMirrors mirror;
  double storedRate = 0;
  int32_t storedBlockSize = 0;
  double weights[tiverin::kBands] = {1, 1, 1, 1, 1};
  double weightSum = tiverin::kBands;
  double volumeGain = 1;
  // Bank A splits the left (or mid) signal, bank B the right (or side) one.
  CCrossoverBank banks[2];
  GainRamp dimRamp;
  // A block has run since processing last started: before, nothing was heard, so a new dim is
  // in force at once instead of fading from what an instance starts with.
  bool blocksRunning = false;
  int keyCommandControl = -1;  // its index in the editor's control list

  // Host blocks run in stretches of at most this many frames through the banks, each filter over
  // the whole stretch.
  static constexpr int kStretchFrames = 256;
  struct Stretch {
    double input[2][kStretchFrames];      // left and right as held (both the average for a mono output)
    double bankInput[2][kStretchFrames];  // what banks A and B split
    double bands[2][tiverin::kBands][kStretchFrames];
  } stretch;

 private:
  void DeclareParameters();
  void ApplyParameter(int index, const IParamValue& parameter);
  // The dim's target for the switch and the level as they stand.
  void SetDimTarget() noexcept;
  // A crossover frequency the user drags held between its neighbours, one hertz clear of each.
  void KeepCrossoversInOrder(int index);
  // The plain value entered as the user's edit, and what it changes applied.
  void EnterAsEdit(int index, double plain);
  void ToggleAsEdit(int index);

  bool inParameterChange = false;
};
