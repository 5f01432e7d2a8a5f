#pragma once
// Fennick, the A/B loudness matcher: a sender instance in front of an effect chain and a receiver
// behind it, paired through a link channel of the table all instances of the loaded file share
// (link/LinkChannelTable.h). One object per plug-in instance, built on the format wrapper of the
// build (FxWrapper.h); no latency of its own; the state is the 47 parameter values, so role,
// channel, stored gains and snapshots travel with the host's project.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "framework/core/IFxPathes.h"
#include "framework/core/MeterHandover.h"
#include "framework/core/OutputParameterService.h"
#include "framework/core/PresetParamEntry.h"
#include "framework/dsp/CSampleRing.h"
#include "framework/formats/FxWrapper.h"
#include "products/Fennick/CLatencyProbe.h"
#include "products/Fennick/CMatchLevelMeter.h"
#include "products/Fennick/FennickParameters.h"
#include "products/Fennick/FennickReadouts.h"
#include "products/Fennick/link/LinkChannelTable.h"

// The momentary buttons, each shown pressed for a hold time after a press.
enum FennickButton : int {
  kButtonBalanceGainDiff,
  kButtonBalancePreGainDiff,
  kButtonResetPreGainDiff,
  kButtonResetGainDiff,
  kButtonResetSenderRms,  // the first five follow the RMS window
  kButtonClr,
  kButtonSto,
  kButtonCount
};

class Fennick : public IFxWrapper, public IFxPathes {
 public:
  static constexpr int kNumParameters = fennick::kNumParams;
  static constexpr const char* kChannelLayouts = "1-1 2-2";
  static constexpr const char* kEffectName = "Fennick";
  static constexpr int32_t kVersion = 0x1060B;  // 1.6.11
  static constexpr const char* kVersionText = "1.6.11";
  static constexpr int kEditorWidth = 424, kEditorHeight = 610;
  static constexpr int kFactoryPresetCount = 2;
  static constexpr int kLiveHostId = 9;
  // It declares a MIDI input (which it leaves unread) in every format alike.
  static constexpr bool kTakesMidi = true;
  static constexpr double kButtonHoldMs = 500;
  // A level at or below this counts as nothing measured: no match is made from it.
  static constexpr double kLeastMeasuredLevel = 1e-5;
  static const int32_t kUniqueId;
  // What "preset.txt" holds (WritePresetDump): the settings a factory preset would carry.
  static const PresetParamEntry kDumpTable[];

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Fennick(void* hostContext);
  ~Fennick() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void ReportOutputParameters(OutputParameterSink& sink) override;
  void ClearProcessingHistory() override;
  void HelperThreadTick() override;
  void GuiRefreshTick(IBounds* bounds) override;
  // A load applies role and channel as a pair (the channel is set apart from the role's move).
  int ReadState(const IStateBuffer* chunk, int pos) override;
  int ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) override;

  // The channel menu's marks from the table: which channels have a sender, which a receiver.
  // Background tick and registration, without waiting for anything.
  void UpdateChannelMenuFlags() noexcept;
  // The controls the link and the measurement act on, greyed or not (while a latency is measured).
  void SetLinkControlsGreyed(bool greyed);
  // The broadcast waiting in this instance's slot, checked: one of the parameters a broadcast may
  // carry with a finite value within its range; none (index -1) otherwise.
  fennick::LinkBroadcast PendingBroadcast() const noexcept;
  // The block with the counts of connected inputs and outputs: stereo when both are 2, else
  // input 0 to output 0 (and to output 1 where there is one).
  void ProcessBlock(double** inputs, double** outputs, int frames, int connectedInputs, int connectedOutputs) noexcept;
  // The latency measurement's button pressed (start) or released, under the lock: while it runs
  // the link's controls are greyed.
  void StartMeasurement(bool start);

  // ---- The editor (FennickEditor.cpp).
  // The sender's or the receiver's view, and the greying that follows the measure and match
  // modes; any thread (the backgrounds and the help page follow on the refresh tick).
  void UpdateModeControls();
  // The read-outs the cycle handed over, on the editor thread: texts and colours as they changed.
  void ShowReadouts(const fennick::FennickReadouts& readouts);

  // ---- What the table knows of this instance.
  fennick::LinkRegistration registration;
  fennick::LinkRole Role() const noexcept { return registration.role; }
  int Channel() const noexcept { return registration.channel; }
  std::array<std::atomic<bool>, fennick::kLinkChannels> hasSender{}, hasReceiver{};

  // ---- Settings, as the parameter changes left them (whole numbers for the switches).
  int32_t latency = 0;  // of the effect chain, in samples
  int measureMode = 3;
  int rmsWindowMs = 3000;
  int active = 1;
  double refLevelDb = -18;
  double driveDb = 0;
  int abfx = 1;
  int matchMode = fennick::kAutoMatch;
  int inverseMatch = 0;
  int deltaMonitor = 0;
  std::atomic<bool> tooltipsOn{true};  // the editor takes it up on its tick
  int disableStorage = 0;

  // ---- The match.
  double preGainDiffDb = 0, gainDiffDb = 0;
  double driveLin = 1, preGainLin = 1, gainLin = 1;
  double preRel = 0, preMaxRel = 0;  // the pre-FX level and its maximum over the reference
  double diffRatio = 1;              // the post/pre ratio the match has left
  double preLevel = 0, preMax = 0, prePeak = 0, postLevel = 0;  // linear

  // ---- Snapshots.
  int snapshot = 0;
  int stored[fennick::kSnapshots] = {};
  double storedPostGain[fennick::kSnapshots] = {}, storedDrive[fennick::kSnapshots] = {};  // dB

  // ---- The momentary buttons: their values, and samples each stays shown pressed.
  double buttonValue[kButtonCount] = {};
  int buttonHold[kButtonCount] = {}, buttonCountdown[kButtonCount] = {};
  int measureButton = 0;
  std::atomic<bool> helpShown{false};  // the editor shows the page on its tick

  // ---- The editor's controls by list index (-1 before the layout), the view they show, and
  // the read-outs the processing hands them.
  enum EditorControl : int {
    kCtlBackground1, kCtlBackground2, kCtlHelpArea, kCtlHelpPage, kCtlChannel, kCtlSnapshots,
    kCtlReadout0, kCtlCount = kCtlReadout0 + fennick::kReadouts
  };
  int controlIndex[kCtlCount];
  std::atomic<bool> receiverView{false};
  MeterHandover<fennick::FennickReadouts> readoutHandover;
  // The user's Shift-click on the title asks for the preset source dump; the background tick
  // writes it, away from the lock the audio waits for.
  std::atomic<bool> dumpRequested{false};
  std::mutex dumpWriting;  // a tick that finds the dump being written waits for it

  // ---- Timing at the current rate.
  double processRate = 0;
  int32_t processBlockSize = 0;
  int readoutPeriod = 0, readoutCounter = 0;  // samples per read-out cycle (1 s)
  int fadeLength = 0, fadeCounter = 0;        // the output's fade-in after a measured latency
  int holdOffLength = 0, holdOff = 0;         // samples the post-FX level waits after a reset

  // ---- The receiver's measurement.
  static constexpr int kDelayCapacity = 176400;  // 4 s at 44.1 kHz: longer chains are compensated this far
  CMatchLevelMeter preMeter, postMeter;
  CSampleRing delayLeft, delayRight;  // the pre-FX signal delayed by the chain's latency
  CLatencyProbe probe;
  bool hasData = false;  // the last block had the sender's
  fennick::LinkRequest channelRequest = fennick::kRequestNormal;  // what the last block asked of it
  // The parameters the block set, for the host to hear.
  OutputParameterService outputValues;

 private:
  void DeclareParameters();
  void BuildEditorLayout(IGraphics* graphics);
  // On the refresh tick: what UpdateModeControls left for the unbound controls, the snapshot
  // marks, the channel menu's role and the newest read-outs.
  void RefreshEditorView();
  void BuildFactoryPresets();
  // The rate-dependent lengths, for processRate.
  void SetUpForSampleRate() noexcept;
  void SetButtonHolds(int count) noexcept;
  void SetUpMeters() noexcept;

  // ---- The block (FennickProcess.cpp).
  void ProcessSender(const double* const in[2], double* const out[2], int frames) noexcept;
  void ProcessReceiver(const double* const in[2], double* const out[2], int frames) noexcept;
  // The probe's end: a found latency in force (delay, meters, fade, parameter), the button up.
  void EndMeasurement(bool found) noexcept;
  void UpdateReadouts() noexcept;
  void ApplyBroadcast() noexcept;
  void ReleaseButtons(int frames) noexcept;
  // A parameter the block sets: stored, shown and, after the block, heard by the host unless it
  // is the editor's alone (the lamps).
  void SetFromBlock(int index, double plain, bool tellHost = true) noexcept;
  // Setting a stored gain: from the block or from a parameter change.
  void SetStoredGain(int index, double db);
  // The match buttons' actions, for the user's press and for a broadcast alike.
  void ResetPreGain();
  void BalancePreGain(bool current);
  void ResetGain();
  void BalanceGain();

  // ---- The handlers (FennickParameterChanges.cpp). gesture: the user's own edit in the editor.
  void ApplyParameter(int index, bool gesture, bool shift, bool control);
  void ApplyClickCode(int index, bool gesture, bool shift);
  void ChangeRole(fennick::LinkRole role);
  void ChangeChannel(int channel, bool gesture);
  void Autolink();
  // Registers on channel after the channel parameter shows it; the levels start afresh.
  void TakeChannel(int channel);
  // The channel parameter set by this instance's own rule (a move the table chose), and what the
  // parameter made of it.
  int EnterChannel(int channel);
  void ResetLevels() noexcept;
  void PressButton(FennickButton button) noexcept;
  void RecallSnapshot();
  void StoreSnapshot(bool fill);
  void SetByRule(int index, double plain);

  bool inParameterChange = false;
  bool inBlock = false;  // parameters set now are set by the block
  OutputParameterService::ValueSet blockOutputs;
  bool ruleGesture = false;
  bool restoringState = false;  // under a state or preset load  // the change now handled is the user's gesture
};
