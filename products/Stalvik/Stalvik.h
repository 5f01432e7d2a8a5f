#pragma once
// Stalvik, the small channel strip: gate or expander, analog noise, a seven-band equaliser, a
// compressor and sine saturation, in a fixed order or in the order of six module slots, with
// input and output volume, phase, 2x oversampling and a VU meter of four sources. One object per
// plug-in instance, built on the format wrapper of the build (FxWrapper.h).
#include <atomic>
#include <cstdint>

#include "dsp/channelstrip/CChannelCompressor.h"
#include "dsp/channelstrip/CLoudnessDetectorFilter.h"
#include "dsp/channelstrip/CStripBandFilter.h"
#include "dsp/channelstrip/CStripCutFilter.h"
#include "dsp/channelstrip/CStripGate.h"
#include "dsp/eq/OversamplingChain.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/IParamCurve.h"
#include "framework/core/MeterHandover.h"
#include "framework/dsp/CPeakHoldDetector.h"
#include "framework/dsp/CVuBallistics.h"
#include "framework/formats/FxWrapper.h"
#include "products/Stalvik/StalvikParameters.h"
#include "products/Stalvik/dsp/CSineSaturator.h"

// The gate's law is the strip's gate and expander, its range given as a positive attenuation.
using CChannelGate = CStripGate;

// The plain value of every parameter as the signal path reads it: whole numbers for the integer
// and enumeration parameters, doubles for the others (each index is one or the other).
struct StalvikMirrors {
  int whole[stalvik::kNumParams] = {};
  double real[stalvik::kNumParams] = {};
};

// What one meter update shows, computed on the audio thread every 25 ms of processed audio and
// handed to the editor, whose refresh tick writes the controls from it.
struct StalvikMeterReadings {
  double vuNeedle = 0;    // 0..1 on the VU scale
  double peakNeedle = 0;  // 0..1 on the VU scale
  double peakDb = -144;   // the read-out; -144 or lower reads "-INF"
  bool over = false;
  bool gateClosed = false;
};

class Stalvik : public IFxWrapper, public IFxPathes, public IFxPresetmanager {
 public:
  static constexpr int kNumParameters = stalvik::kNumParams;
  static constexpr const char* kChannelLayouts = "1-1 2-2";
  static constexpr const char* kEffectName = "Stalvik";
  static constexpr int32_t kVersion = 0x10603;  // 1.6.3
  static constexpr const char* kVersionText = "1.6.3";
  static constexpr int kEditorWidth = 692, kEditorHeight = 684, kEditorFrameRate = 60;
  static constexpr double kVuSeconds = 0.27, kVuReferenceDb = -18, kMeterPeriodMs = 25;
  static constexpr double kNoiseDb = -87;
  static constexpr double kFadeSeconds = 0.2, kFadeExponent = 2.0;
  // Host blocks run in slices of at most this many frames, each checked for samples that are
  // not numbers before it reaches the oversampling chain and the modules.
  static constexpr int kSliceFrames = 2048;
  static constexpr double kLargestInput = 1e20;  // 400 dB over full scale
  static const int32_t kUniqueId;

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Stalvik(void* hostContext);
  ~Stalvik() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  double GainReductionDb() override;
  int ReadState(const IStateBuffer* chunk, int pos) override;
  int ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) override;

  // ---- IFxPresetmanager.
  int BuildFactoryPresets() override;

  // ---- Set-up.
  void InitialiseProcessing();
  void SetUpForSampleRate();
  double ProcessingRate() const noexcept { return oversampling * storedRate; }
  int32_t OversamplerLatency() const noexcept { return oversamplingChains.Selected().LatencySamples(); }

  // ---- The channel path (audio thread, under the instance lock), module by module over the
  // first n samples of the work block.
  static constexpr int kWorkFrames = 128;
  void ProcessChannelPath(const double* const* in, double* const* out, int frames, int inputs, int outputs) noexcept;
  void ProcessFixedOrder(int n, bool stereo) noexcept;
  void ProcessRoutedOrder(int n, bool stereo) noexcept;
  void ProcessEqSection(int n, bool stereo) noexcept;
  // The meter read-outs of sample i of the work block, handed to the editor.
  void UpdateMeterDisplay(int i, bool bypassedNow) noexcept;

  // ---- Parameter changes.
  // Slot s takes module m; the slot that held m takes s's module (the swap), and the "Pos"
  // parameters are set as the order now stands (SetParameterByRule): the user's edit for the
  // gesture, a change the host is told of for a host's value, a state or a preset.
  void AssignSlotModule(int slot, int module, bool gesture);
  void CopySlotParameters() noexcept;
  void UpdateRoutingControls();
  void GuiRefreshTick(IBounds* bounds) override;
  void HelperThreadTick() override;

  // ---- The editor.
  void BuildEditorLayout(IGraphics* graphics);

  // ---- Members.
  StalvikMirrors mirror;
  int slotOrder[stalvik::kSlots] = {0, 1, 2, 3, 4, 5};  // the working order of the routed path
  int oversampling = 1;
  double storedRate = 0;
  int32_t storedBlockSize = 0;
  int32_t latencySamples = 0;  // in host samples
  int inputCount = 0, outputCount = 0;
  bool bandSmoothing = false;  // never on: every band redesign takes effect at once

  double noiseAmplitude[2] = {};
  CChannelGate gate;
  // HP and LP (left, right) and the five bells or shelves HF, HMF, MF, LMF, LF.
  enum CutBand { kHighPass, kLowPass };
  CStripCutFilter cuts[2][2];
  CStripBandFilter bands[5][2];
  CChannelCompressor compressor;
  CSineSaturator saturators[2];
  double inputGain = 1, outputGain = 1;

  CVuBallistics inputVu, outputVu;
  CLoudnessDetectorFilter gainFollower;  // the halved mean square of the compressor's gain
  enum PeakHold { kInputPeak, kOutputPeak, kReductionPeak, kGatePeak, kPeakHolds };
  CPeakHoldDetector peakHolds[kPeakHolds];
  IParamCurve vuScale;  // reading in dB to needle position
  int32_t meterPeriod = 1, meterCounter = 0;
  MeterHandover<StalvikMeterReadings> meterHandover;
  // What the host's gain-reduction display reads, without the lock: the follower's output while
  // the compressor is on, else 1 (0 dB).
  std::atomic<double> reportedGain{1.0};
  // "Routing Off/On" for the editor's tick, which greys the controls it disables.
  std::atomic<int> routingForControls{0};
  int routingGreyed = -1;  // editor thread: what the controls show
  // The editor's meter controls, written by its refresh tick from the meter hand-over.
  int vuNeedleControl = -1, peakNeedleControl = -1, overLampControl = -1, peakTextControl = -1, gateLampControl = -1;

  int32_t fadeLength = 0, fadePosition = 0;
  // A chain per factor, built with the rate and block size: "OS Off/On" selects one, and the
  // background tick resets the one it left.
  OversamplingChainSet oversamplingChains;

 private:
  void DeclareParameters();
  void SetUpRateDependents();
  void BuildOversamplingChains();
  void SetUpBand(int band) noexcept;  // 0 HP, 1..5 the bells and shelves, 6 LP
  void SetCompressor() noexcept;
  void SetGate() noexcept;
  void GateStep(int n, bool stereo) noexcept;
  void NoiseStep(int n, bool stereo) noexcept;
  void InputVolume(int n, bool stereo) noexcept;
  void InputMeter(int n, bool stereo) noexcept;
  void CompressorStep(int n, bool stereo) noexcept;
  void SaturationStep(int n, bool stereo) noexcept;
  void OutputStage(int n, bool stereo) noexcept;
  // The meters fed sample by sample from what the modules left, and the read-outs published at
  // the samples the meter period falls on.
  void FeedMeters(int n, bool bypassedNow) noexcept;
  // Oversampled, the meters are fed at the host's rate: the last of each factor's samples of
  // every feed moved to the front. Returns how many that leaves of the work block's n.
  int KeepMeterFeedsAtHostRate(int n) noexcept;
  void FeedMeterRun(int start, int end, bool reductionSettled, bool gateSettled) noexcept;
  void ApplyFade(double* const* out, int frames, int outputs) noexcept;
  void ClearNonFiniteState() noexcept;
  // Switches X on as the user's edit of another of its settings does: only for the editor's
  // gesture and while X is off.
  void EnableFor(int index, int enable);
  void ReportGain() noexcept;
  void SetSlotsFromParameters();

  bool inParameterChange = false;
  bool compressorAtRest = true;  // its detectors reset since it last ran
  // The work block and what the meter pass reads of it: the input meter's feed, the gate's gain
  // and state and the compressor's gain, sample by sample.
  static constexpr int kMaxSeries = 32;  // sections of the seven bands
  double work[2][kWorkFrames] = {};
  double inputMeterFeed[2][kWorkFrames] = {};
  double gateGain[kWorkFrames] = {};
  bool gateClosed[kWorkFrames] = {};
  double compressorGain[kWorkFrames] = {};
  // kSliceFrames each: two input slices with non-numbers made 0, silence for a missing input and
  // a place for a missing output. Null when the memory could not be had: the block is silence.
  enum Scratch { kLeftCopy, kRightCopy, kSilence, kDiscard, kScratchBuffers };
  double** scratch = nullptr;
};
