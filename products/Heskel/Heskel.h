#pragma once
// Heskel, the tilt equaliser: the signal is tilted around a centre frequency by up to 6 dB per
// octave either way, through an FIR kernel designed in the frequency domain and run by FFT
// convolution in linear or minimum phase, with a dry path of the same delay, a mix, channel and
// monitor modes, an output gain, a clip LED and an optional clip guard. One object per plug-in
// instance, on the format wrapper of the build (FxWrapper.h); its state is the plain parameter
// block.
//
// A change of the tilt posts a design (BuildHandover.h): the background tick designs the kernels
// without the lock (32768 taps take milliseconds), and the next block puts them to work without
// allocating. Set-up, activation, blocks rendered offline and changes before the first block
// design where they are, so that what follows plays them; not the changes in a block's own
// queue, on the host's audio thread, which the tick designs as while blocks run.
#include <atomic>
#include <cstdint>
#include <memory>

#include "framework/core/BuildHandover.h"
#include "framework/core/MeterHandover.h"
#include "framework/formats/FxWrapper.h"
#include "products/Heskel/HeskelParameters.h"
#include "products/Heskel/dsp/TiltFilter.h"

class IGraphics;

// What the editor shows of the processing, published once every LED period of audio.
struct HeskelReadings {
  double clipLed = 0.0;  // the clip follower, 0..1: the LED's frame
};

// The parameters as the processing reads them (the mirrors).
struct HeskelSettings {
  int ab = 1, quality = heskel::kLow, clipProtection = 1, unitGain = 0, limitSpectrum = 0;
  int channelMode = heskel::kStereo, monitor = heskel::kStereo, toggleTooltips = 1, filterMode = heskel::kLinearPhase;
  double slope = 50.0, centreHz = 1000.0, mixPercent = 100.0, gainDb = 0.0;
};

class Heskel : public IFxWrapper {
 public:
  static const char* const kChannelLayouts;
  static const int32_t kUniqueId;
  static constexpr int kNumParameters = heskel::kNumParams;
  static constexpr int32_t kVersion = 0x10408;
  static constexpr const char* kVersionText = "1.4.8";
  static constexpr int kEditorWidth = 420, kEditorHeight = 400, kEditorFrameRate = 30;
  // The delay of the default kernels, what hosts read from the start.
  static constexpr int kInitialLatency = TiltLatency(512, true);
  static constexpr double kLedPeriodSeconds = 0.1;
  static constexpr double kClipLevel = 0.99;
  static constexpr int kSliceFrames = TiltFilter::kMaxFrames;
  static constexpr double kLargestInput = 1e20;

  explicit Heskel(void* hostContext);
  ~Heskel() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void HelperThreadTick() override;
  // The clip LED from the readings the audio handed over, and the tooltips as parameter 11 asks.
  void GuiRefreshTick(IBounds* bounds) override;

  // ---- The editor's side.
  // The skin and its controls, made once in the constructor (null: nothing).
  void BuildEditorLayout(IGraphics* graphics);
  // The newest readings the audio published (editor thread); false when none came since.
  bool FetchReadings(HeskelReadings& readings) noexcept {
    if (!meterHandover.Fetch()) return false;
    readings = meterHandover.Current();
    return true;
  }
  // Whether "Toggle Tooltips" is on, for the editor's tick (any thread).
  bool TooltipsOn() const noexcept { return tooltipsOn.load(std::memory_order_relaxed); }
  // The clip LED's index in the editor's control list (-1 before the editor is built).
  int clipLedControl = -1;

  // Latency at once for the hosts that must hear of it from the change itself.
  void AnnounceLatency(int latency);
  // The delay the settings' kernels have (what a host is told).
  int KernelLatency() const noexcept;
  // Whether the kernels in force are the newest the settings asked for (under the lock).
  bool KernelsCurrent() const noexcept { return !kernelHandover.Pending(); }

  // ---- Under the instance lock.
  HeskelSettings settings;
  TiltFilter filter;
  double storedRate = 0.0;
  int storedBlockSize = -1;
  // The clip guard: the follower of the clip flag and its coefficients, the LED period.
  double clipFollower = 0.0, attack = 0.0, release = 0.0;
  int ledPeriod = 1, ledCounter = 0;

 protected:
  void CompleteDeferredBuilds() override;

 private:
  void DeclareParameters();
  // The LED period and the follower's coefficients at the stored rate; the kernels designed here.
  void RebuildKernel();
  // The design the settings ask for, posted (and built here outside real time).
  void RequestKernels();
  TiltDesign CurrentDesign() const noexcept;
  bool KernelsBuiltInCall() noexcept;
  void BuildKernelsHere() noexcept;
  // At a block's start (or on the tick while no block holds the lock): built kernels in force.
  bool TakeKernels() noexcept;
  void InstallFilterKernel(TiltKernels& kernels) noexcept;
  void ApplyCommand(int code);
  void ProcessFilterBlock(double** inputs, double** outputs, int n, int nIn, int nOut) noexcept;
  void ProcessSlice(double* const* out, int offset, int n, int nOut) noexcept;

  MeterHandover<HeskelReadings> meterHandover;
  BuildHandover<TiltDesign, TiltKernels> kernelHandover;
  std::unique_ptr<double[]> scratch;  // the slice's input, wet and dry pairs
  bool inParameterChange = false;
  // A block has run since processing last started: before, nothing was heard, so a change then
  // (a session reopened) brings its kernels at once.
  bool blocksRunning = false;
  std::atomic<bool> tooltipsOn{true};
  std::atomic<bool> dumpRequested{false};
};
