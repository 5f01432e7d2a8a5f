#pragma once
// Lurasol, the spectral-matching equaliser: it captures the long-term spectrum of its input (or
// takes one from a capture file or an audio file), compares it in sixth-octave bands with a
// reference (one of four built in, or the user's from a file) and filters the audio through the
// difference by FFT convolution, mixed with a dry path of the same delay. One object per plug-in
// instance, on the format wrapper of the build (FxWrapper.h).
//
// The match (a 32768-tap kernel for each path) is designed on the background tick from a copy of
// its inputs taken under the instance lock, and put to work by the audio thread at a block's
// start, or by the tick itself while no block holds the lock; set-up, activation and blocks
// rendered offline (or without a background tick) design it where they are. File work runs on
// the editor's refresh tick: files are read and written and audio files analysed without the
// lock, which only the installing of a result takes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "dsp/eq/CMFFT.h"
#include "framework/core/IFxPathes.h"
#include "framework/core/MeterHandover.h"
#include "framework/dsp/CPeakHoldDetector.h"
#include "framework/formats/FxWrapper.h"
#include "products/Lurasol/LurasolParameters.h"
#include "products/Lurasol/match/MatchEngine.h"
#include "products/Lurasol/match/SpectrumCurve.h"

class IFileSelectorControl_Hidden;

// What the editor shows of the processing, published every 25 ms of audio.
struct LurasolReadings {
  double referenceNeedle = 0;  // reference mode / 4
  bool captureLed = false;
  bool clipLed = false;
  double peakDb = -144;  // the output peak since it was last cleared
};

class Lurasol : public IFxWrapper, public IFxPathes {
 public:
  static const char* const kChannelLayouts;
  static const int32_t kUniqueId;
  static constexpr int kNumParameters = lurasol::kNumParams;
  static constexpr int32_t kVersion = 0x20008;
  static constexpr const char* kVersionText = "2.0.8";
  static constexpr int32_t kStateVersion = 20;
  static constexpr int kEditorWidth = 650, kEditorHeight = 470, kEditorFrameRate = 60;
  static constexpr double kMeterPeriodMs = 25.0;
  static constexpr double kFadeSeconds = 0.25;  // the fade-in of the matched output
  static constexpr int kCaptureBins = 16384;
  // Host blocks run in slices of at most this many frames, their input copied with every sample
  // that is not a number made 0.
  static constexpr int kSliceFrames = 2048;
  static constexpr double kLargestInput = 1e20;

  explicit Lurasol(void* hostContext);
  ~Lurasol() override;

  // ---- IFxBase.
  void ResetProcessing() override;
  void ClearProcessingHistory() override;
  void ActivationChanged(bool active) override;
  void ApplyParameterChange(int index) override;
  void ProcessAudioBlock(double** inputs, double** outputs, int frames) override;
  void GuiRefreshTick(IBounds* bounds) override;
  void HelperThreadTick() override;
  bool WriteState(IStateBuffer* buffer) override;
  int ReadState(const IStateBuffer* buffer, int pos) override;
  int ReadStateSelective(const IStateBuffer* buffer, int pos, bool selective) override;
  bool ReservedQuery() override { return true; }

  // ---- The editor's side.
  // The skin and its controls, made once in the constructor (null: nothing).
  void BuildEditor(IGraphics* graphics);
  // The file buttons, the reference text and the activity box follow the activity state, the
  // capture and the reference: from any thread (lock-free), applied on the next refresh tick.
  void SyncEditor() noexcept { editorSyncDue.store(true, std::memory_order_release); }
  // The path the file selector of a command code returned, set before the code is sent.
  void SetChosenPath(int code, const char* path);
  // Latency at once for the hosts that must hear of it from the change itself.
  void ReportLatencyToHost(int latency);
  int WantedLatency() const noexcept { return wantedLatency; }
  // The match follows the capture, the reference, the phase and the rate from here on: asks the
  // background tick for it (any thread, lock held).
  void UpdateMatchFilters() noexcept { ++matchRequested; }
  // The match the audio runs follows every change asked for so far (under the lock).
  bool MatchCurrent() const noexcept { return matchInstalled == matchRequested; }

  // ---- Members, under the instance lock unless said otherwise.
  int activityState = lurasol::kDryHeard;
  int referenceMode = 0;
  int adMode = 0;
  double gainDb = 0.0, mixPercent = 100.0;
  double storedRate = 0.0;
  int storedBlockSize = -1;

  std::unique_ptr<CMFFT> analyser;
  // The captured spectrum (linear, on the analyser's grid), the difference the match runs (dB,
  // the same grid) and the user reference (linear, its own frequencies).
  SpectrumCurve captured, difference, userReference;
  bool captureAvailable = false, referenceLoaded = false;
  std::string referenceName = "(None)";
  std::string conversionStatus;  // the last audio-file analysis' outcome

  MatchEngine engine;
  int wantedLatency = 0;

  CPeakHoldDetector clipDetector{};
  double outputPeak = 0.0;
  int fadeLength = 1, fadeCounter = 0;
  int meterLength = 1, meterCounter = 0;
  MeterHandover<LurasolReadings> meterHandover;
  LurasolReadings shownReadings;  // what the editor's tick fetched last

  // The file job the editor's tick runs: the job, its path and the ticks it has waited.
  enum class FileJob {
    kNone, kLoadCapture, kSaveCapture, kLoadReference, kSaveReference, kCaptureFromAudio, kReferenceFromAudio,
    kConvert,
  };
  FileJob pendingJob = FileJob::kNone;
  std::string jobPath;
  int jobTicks = 0;
  std::string chosenPath[lurasol::kConvertAudioFile - lurasol::kLoadCapture + 1];

  // The editor's controls the product updates (indices in its list, -1 before it is built) and
  // its file selectors by command code (16 to 19, then 24; null before).
  int activityBoxControl = -1, needleControl = -1, referenceTextControl = -1, captureLedControl = -1,
      clipLedControl = -1, peakTextControl = -1, aboutControl = -1;
  static constexpr int kFileSelectors = 5;
  IFileSelectorControl_Hidden* fileSelectors[kFileSelectors] = {};

 private:
  void DeclareParameters();
  // Everything that depends on the rate and block size, and a match designed and put to work
  // here: set-up, outside real time.
  void RebuildAll();
  void TakeCaptureFromAnalyser() noexcept;
  MatchInputs CollectMatchInputs() const noexcept;
  // The match asked for, designed and installed here (a call outside real time, an offline
  // block, or an instance without a background tick); fresh: convolvers built anew, silent.
  void BuildMatchHere(bool fresh) noexcept;
  bool MatchBuiltInBlock() noexcept;
  // Background tick: the match asked for designed from its inputs copied under the lock, and
  // handed over.
  void BuildRequestedMatch();
  // At a block's start (or on the tick while no block holds the lock): a built match put to work.
  void TakeMatch() noexcept;
  void InstallDesign(const MatchKernels& kernels) noexcept;
  void ApplyCommand(int code, bool gesture);
  void ProcessSlice(double* const* in, double* const* out, int n) noexcept;
  void PublishMeterReadings() noexcept;
  // The file job due on this tick, without the lock but to install what it read.
  void RunFileJob();
  void ShowMessage(const char* text, const char* caption);
  // On the editor's thread: what SyncEditor asked for, and the readings the audio published.
  void ShowEditorState();
  void PushMeterValues();
  // The selector of a file code, null for another code or before the editor is built.
  IFileSelectorControl_Hidden* FileSelector(int code) const noexcept;
  // The path the selector of the code has just chosen, taken over as the code's chosen path.
  void TakeSelectorChoice(int code);

  bool inParameterChange = false;
  std::unique_ptr<double[]> inputCopy;  // two channels of kSliceFrames
  // Counts of changes the match must follow, and the one the running match follows.
  uint64_t matchRequested = 1, matchInstalled = 0;
  // A block has run since processing last started: before, nothing was heard, so a state loaded
  // then (a session reopened) brings its match at once instead of when the tick has built it.
  bool blocksRunning = false;
  // The match in hand-over: the tick's to design into while matchReady is false, the audio
  // thread's to take while it is true; it holds the kernels left behind once taken.
  std::unique_ptr<MatchKernels> matchHandover;
  std::atomic<bool> matchReady{false};
  std::atomic<bool> matchBuilding{false};
  std::atomic<bool> editorSyncDue{true};
};
