#pragma once
// Drevik, the drive and ceiling limiter: the input raised by a gain, limited to a ceiling by a
// look-ahead limiter that gives each waveform segment one gain (CSegmentLimiter), bent through a
// gentle sine saturation when asked, and caught by a soft clipper whose knee follows the drive;
// oversampling by 1 to 16, and two needle meters of input, gain reduction or output. One object
// per plug-in instance, built on the format wrapper of the build (FxWrapper.h).
#include <cstdint>

#include "dsp/channelstrip/CSoftClipCurve.h"
#include "dsp/eq/OversamplingChain.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/IFxPresetmanager.h"
#include "framework/core/IParamCurve.h"
#include "framework/core/MeterHandover.h"
#include "framework/dsp/CPeakHoldDetector.h"
#include "framework/formats/FxWrapper.h"
#include "products/Drevik/DrevikParameters.h"
#include "products/Drevik/dsp/CSegmentLimiter.h"
#include "products/Stalvik/dsp/CSineSaturator.h"

// What one meter update shows, made on the audio thread once per display period of processed
// audio and handed to the editor, whose refresh tick sets the needles and the read-outs from it.
struct DrevikMeterReadings {
  double needle[2] = {};       // main needles, left and right, 0..1 on the face
  double holdNeedle[2] = {};   // hold needles
  double holdDb[2] = {-144, -144};  // the read-outs: the held levels
};

// A read-out's text: "-INF" at or below -144 dB, else the level with two decimals.
void DrevikReadoutText(double db, char* out, int size) noexcept;

class Drevik : public IFxWrapper, public IFxPathes, public IFxPresetmanager {
 public:
  static constexpr int kNumParameters = drevik::kNumParams;
  static constexpr const char* kChannelLayouts = "1-1 2-2";
  static constexpr const char* kEffectName = "Drevik";
  static constexpr int32_t kVersion = 0x10309;  // 1.3.9
  static constexpr const char* kVersionText = "1.3.9";
  static constexpr int kInitialLatency = 512;
  static constexpr int kEditorWidth = 1000, kEditorHeight = 270, kEditorFrameRate = 60;
  static constexpr double kMeterPeriodMs = 16.666666666666668;
  static constexpr int kLargestFactor = 16;
  // What a host sample may be before the gain: 400 dB over full scale, so that no stage
  // overflows.
  static constexpr double kLargestInput = 1e20;
  static const int32_t kUniqueId;

  // Only CreatePlugin makes one (MakeProductObject); hostContext goes to the wrapper unchanged.
  explicit Drevik(void* hostContext);
  ~Drevik() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  int ReadState(const IStateBuffer* chunk, int pos) override;
  int ReadStateSelective(const IStateBuffer* chunk, int pos, bool selective) override;
  void HelperThreadTick() override;
  void GuiRefreshTick(IBounds* bounds) override;

  // ---- IFxPresetmanager.
  int BuildFactoryPresets() override;

  // ---- Set-up.
  // The limiters, curves and meters for the host rate, the factor and the look-ahead; the
  // factor's oversampling chain selected; the latency asked for.
  void SetUpForSampleRate();
  void UpdateLimiterSettings() noexcept;
  // The delay rings and the meters cleared; the limiters' segments and gains carry on.
  void ResetDspState() noexcept;
  int Factor() const noexcept { return 1 << osMode; }
  double ProcessingRate() const noexcept { return Factor() * storedRate; }
  // In host samples: the oversampling chain's round trip and the limiter's look-ahead.
  int OversamplingLatency() const noexcept { return oversampling.Selected().LatencySamples(); }
  int ComputeLatency() const noexcept;
  void UpdateMeterLabels();
  void ReportLatencyToHost(int samples);

  // ---- The per-sample chain at the processing rate (audio thread, under the lock): the
  // limiters, the channel link, the saturation, the soft clip and the reduction meters.
  void ProcessBlock(const double* const* in, double* const* out, int frames, bool stereo) noexcept;

  // ---- The editor.
  void BuildEditor(IGraphics* graphics);

  // ---- Settings, written by ApplyParameterChange (and the constructor).
  int osMode = 0;
  double gain = 0, attack = 0, release = 0;
  int autoRelease = 0, lookAhead = 0;
  double ceiling = 0, drive = 0, channelLink = 100;
  int meterMode = drevik::kMeterInput, limitMode = 0, saturationMode = 0;

  // ---- Engine.
  double storedRate = 0;
  int32_t storedBlockSize = 0;
  int inputCount = 0, outputCount = 0;
  int latencySamples = kInitialLatency;  // in host samples
  CSegmentLimiter limiters[2];
  CSoftClipCurve clips[2];
  CSineSaturator saturators[2];

  // The twelve meter followers; the input and output ones run at the host rate, the reduction
  // ones at the processing rate.
  enum Follower {
    kInputL, kInputR, kInputHoldL, kInputHoldR,
    kOutputL, kOutputR, kOutputHoldL, kOutputHoldR,
    kReductionL, kReductionR, kReductionHoldL, kReductionHoldR,
    kFollowers
  };
  CPeakHoldDetector followers[kFollowers];
  IParamCurve meterScale;  // level in dB to needle position
  int32_t meterPeriod = 1, meterCounter = 0;
  MeterHandover<DrevikMeterReadings> meterHandover;
  // Editor controls the refresh tick and the labels write (-1 until the editor has them).
  int mainNeedleControl[2] = {-1, -1}, holdNeedleControl[2] = {-1, -1};
  int readoutControl[2] = {-1, -1}, labelControl[2] = {-1, -1};

  // A chain for each factor, built with the rate, block size and channel counts, so that an
  // "OS Mode" change only selects one; the background tick resets the one it left.
  OversamplingChainSet oversampling;

 private:
  void DeclareParameters();
  void BuildProcessing();
  void SetUpMeterFollowers() noexcept;
  // The input (first kInputL, the input raised by gain and drive) or output meter (kOutputL); a
  // mono instance shows its one channel on both sides.
  void FeedLevelMeters(int first, const double* left, const double* right, double gain, int frames) noexcept;
  void PublishMeterReadings() noexcept;

  bool inParameterChange = false;
  bool processingBuilt = false;
  double inputMeterGain = 1;  // 10^(gain / 20) 10^(drive / 20)
  // Work buffers of the host's block: the two inputs with non-numbers made 0, silence for the
  // right input of a mono instance and a place for its right output.
  enum Work { kLeftIn, kRightIn, kSilence, kDiscard, kWorkBuffers };
  double** work = nullptr;
  int32_t workFrames = 0;
};
